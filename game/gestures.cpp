// Drags and taps on the board, turned into the moves' command characters.
#include "game/gestures.hpp"

#include <utility>

#include "game/rules/commands.hpp"
#include "game/rules/move_areas.hpp"

namespace {

using BoardPlace = view::layout::BoardPlace;
using Area = BoardPlace::Area;

// Only a place holding a tile can give one.
bool holdsTile(const GameState& game, BoardPlace place) {
    return rules::holdsTile(game.stackCount, game.registers, place.area, place.reg);
}

constexpr char feedCommand = commandOf(MoveCommand{MoveKind::feed, 0});

}  // namespace

std::optional<char> moveBetween(const GameState& game, BoardPlace from, BoardPlace to) {
    const std::optional<MoveKind> kind = moveKindBetween(from.area, to.area);
    if (!kind) return std::nullopt;
    // A pop's register is the one it goes to; a push's the one it leaves.
    const MoveCommand move{*kind, to.area == Area::registers ? to.reg : from.reg};
    if (*kind == MoveKind::merge) {
        // The merge key takes the first equal pair; a gesture on another
        // pair must not merge that one instead.
        const auto places = rules::placesOf(game.stackCount, game.registers, move);
        const auto onPair = [&](BoardPlace one, BoardPlace other) {
            return places && places->from.index == one.reg && places->to.index == other.reg;
        };
        if (!onPair(from, to) && !onPair(to, from)) return std::nullopt;
        return commandOf(MoveCommand{MoveKind::merge, 0});
    }
    return commandOf(move);
}

std::optional<char> PointerGestures::follow(const GameState& game,
                                            std::optional<PointerPoint> pressed,
                                            std::optional<PointerPoint> held,
                                            std::optional<PointerPoint> released) {
    if (pressed) pressedOn_ = view::layout::placeAt(pressed->x, pressed->y);
    heldAt_ = pressedOn_ ? held : std::nullopt;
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

std::optional<PointerGestures::Drag> PointerGestures::dragging(const GameState& game) const {
    if (!pressedOn_ || !heldAt_ || !holdsTile(game, *pressedOn_)) return std::nullopt;
    const BoardPlace over = view::layout::placeAt(heldAt_->x, heldAt_->y);
    // Still on its own place: maybe a tap, nothing moves yet.
    if (over == *pressedOn_) return std::nullopt;
    return Drag{*pressedOn_, *heldAt_, moveBetween(game, *pressedOn_, over)};
}

void PointerGestures::forget() {
    pressedOn_.reset();
    heldAt_.reset();
    selected_.reset();
}

std::optional<BoardPlace> PointerGestures::selected(const GameState& game) const {
    if (!selected_ || !holdsTile(game, *selected_)) return std::nullopt;
    return selected_;
}
