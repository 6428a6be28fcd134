// The pointer's gestures on the board: a tile dragged where it goes, or tapped
// and then the place it goes tapped, become the command character that the
// key of that move sends. Knows the board's areas, not the pointer's device.
#pragma once

#include <optional>

#include "game/rules/rules.hpp"
#include "input/pointer/pointerobs.hpp"
#include "view/layout.hpp"

class PointerGestures {
public:
    using BoardPlace = view::layout::BoardPlace;

    // Follows one frame's press, hold or release of the pointer; the command
    // that a finished gesture makes, if any. The caller runs it as the key's.
    std::optional<char> follow(const GameState& game, std::optional<PointerPoint> pressed,
                               std::optional<PointerPoint> held,
                               std::optional<PointerPoint> released);
    // Drops the selected tile and any gesture under way: the board changed
    // by other means, or a screen opened.
    void forget();
    // The tile that a first tap picked, while it is still there.
    std::optional<BoardPlace> selected(const GameState& game) const;

    // A tile on its way: pressed on, and the pointer held away from its place.
    struct Drag {
        BoardPlace from;
        PointerPoint at;
        std::optional<char> move;  // the move a release here makes; none: nothing
    };
    std::optional<Drag> dragging(const GameState& game) const;

private:
    std::optional<char> tap(const GameState& game, BoardPlace place);

    std::optional<BoardPlace> pressedOn_;  // where the press under way began
    std::optional<PointerPoint> heldAt_;   // where that press is now
    std::optional<BoardPlace> selected_;
};

// The move that takes a tile from one area to the other, as a command
// character; none where no move does. Two registers make a merge only when
// the merge would take exactly that pair.
std::optional<char> moveBetween(const GameState& game, view::layout::BoardPlace from,
                                view::layout::BoardPlace to);
