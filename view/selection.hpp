// Marks the tile that the pointer picked: a pair of brackets inside the
// cell's edges, clear of the hint's marks beside the cases; and a tile being
// dragged, under the pointer, with the place it would land marked. Draws only.
#pragma once

#include <optional>

#include "input/pointer/pointerobs.hpp"
#include "view/layout.hpp"

class Tavrel;

namespace view {

// The stack's top tile or a register's; nothing for any other place.
void drawSelection(const Tavrel& game, layout::BoardPlace place);

// The tile of `from` centred on the pointer, over everything; the place the
// move of `command` would put it marked, when that move can be made.
void drawDrag(const Tavrel& game, layout::BoardPlace from, PointerPoint at,
              std::optional<char> command);

}  // namespace view
