// Marks the tile that the pointer picked: a pair of brackets inside the
// cell's edges, clear of the hint's marks beside the cases. Draws only.
#pragma once

#include "view/layout.hpp"

class Tavrel;

namespace view {

// The stack's top tile or a register's; nothing for any other place.
void drawSelection(const Tavrel& game, layout::BoardPlace place);

}  // namespace view
