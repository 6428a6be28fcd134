// Drags and taps on the board, turned into the moves' command characters.
#include "game/gestures.hpp"

#include <algorithm>
#include <utility>

#include "game/commands.hpp"

namespace {

using BoardPlace = view::layout::BoardPlace;
using Area = BoardPlace::Area;

// Only a place holding a tile can give one: the stream always holds ten.
bool holdsTile(const GameState& game, BoardPlace place) {
    switch (place.area) {
        case Area::stream: return true;
        case Area::stack: return game.stackCount > 0;
        case Area::registers: return game.registers[place.reg] != 0;
        case Area::none: return false;
    }
    return false;
}

constexpr char feedCommand = commandOf(MoveCommand{MoveKind::feed, 0});
constexpr char mergeCommand = commandOf(MoveCommand{MoveKind::merge, 0});

}  // namespace

std::optional<char> moveBetween(const GameState& game, BoardPlace from, BoardPlace to) {
    if (from.area == Area::stream && to.area == Area::stack) return feedCommand;
    if (from.area == Area::stack && to.area == Area::registers)
        return commandOf(MoveCommand{MoveKind::pop, to.reg});
    if (from.area == Area::registers && to.area == Area::stack)
        return commandOf(MoveCommand{MoveKind::push, from.reg});
    if (from.area == Area::registers && to.area == Area::registers && from.reg != to.reg) {
        // The merge key takes the first equal pair; a gesture on another
        // pair must not merge that one instead.
        const std::pair<int, int> pair{std::min(from.reg, to.reg), std::max(from.reg, to.reg)};
        if (mergingPair(game.registers) == pair) return mergeCommand;
    }
    return std::nullopt;
}

std::optional<char> PointerGestures::follow(const GameState& game,
                                            std::optional<PointerPoint> pressed,
                                            std::optional<PointerPoint> released) {
    if (pressed) pressedOn_ = view::layout::placeAt(pressed->x, pressed->y);
    if (!released || !pressedOn_) return std::nullopt;
    const BoardPlace from = *pressedOn_;
    const BoardPlace to = view::layout::placeAt(released->x, released->y);
    pressedOn_.reset();
    if (from == to) return tap(game, to);
    // A drag: from where the press began to where it was let go.
    selected_.reset();
    if (!holdsTile(game, from)) return std::nullopt;
    return moveBetween(game, from, to);
}

std::optional<char> PointerGestures::tap(const GameState& game, BoardPlace place) {
    // The stream's tile has one place to go: a tap on it feeds at once, and
    // that gesture is over; the next tap starts a new one.
    if (place.area == Area::stream) {
        selected_.reset();
        return feedCommand;
    }
    if (selected_) {
        const BoardPlace from = *std::exchange(selected_, std::nullopt);
        // A second tap on the picked tile puts it down again.
        if (from == place) return std::nullopt;
        return moveBetween(game, from, place);
    }
    if (holdsTile(game, place)) selected_ = place;
    return std::nullopt;
}

void PointerGestures::forget() {
    pressedOn_.reset();
    selected_.reset();
}

std::optional<BoardPlace> PointerGestures::selected(const GameState& game) const {
    if (!selected_ || !holdsTile(game, *selected_)) return std::nullopt;
    return selected_;
}
