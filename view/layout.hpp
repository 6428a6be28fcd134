// Where the board's cells stand on the screen: shared by the board drawing and
// everything that marks a cell over it.
#pragma once

#include "game/tavrel.hpp"

namespace view::layout {

inline constexpr int transparent = 1;
// Each case stands this far left of and above its area's first cell.
inline constexpr int caseMargin = 5;

inline constexpr int stackBottomY = 420;
inline constexpr int stackStep = 25;
inline constexpr int stackCellHeight = 20;
inline constexpr int stackCaseY = stackBottomY - stackStep * (Tavrel::stackLimit - 1) - caseMargin;
inline constexpr int registerTopY = 290;
inline constexpr int registerStep = 45;
inline constexpr int registerCellHeight = 40;
inline constexpr int streamY = 10;
inline constexpr int streamStep = 25;

// Place 0 is the bottom of the stack.
constexpr int stackCellY(int place) { return stackBottomY - stackStep * place; }
constexpr int registerCellY(int r) { return registerTopY + registerStep * r; }
// Place 0 is the next tile to be fed.
constexpr int streamCellX(int place) { return Tavrel::_StreamPos + streamStep * place; }

}  // namespace view::layout
