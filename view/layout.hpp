// Where the board's cells stand on the screen: shared by the board drawing,
// everything that marks a cell over it, and the pointer's hit areas.
#pragma once

#include "game/tavrel.hpp"

namespace view::layout {

inline constexpr int transparent = 1;
// The window, which each tutorial page covers.
inline constexpr int screenWidth = 300;
inline constexpr int screenHeight = 450;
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

// Texts stand a little below a cell's top to sit at its middle.
inline constexpr int stackTextDrop = 1;
inline constexpr int registerTextDrop = 11;

// Place 0 is the bottom of the stack.
constexpr int stackCellY(int place) { return stackBottomY - stackStep * place; }
constexpr int registerCellY(int r) { return registerTopY + registerStep * r; }
// Place 0 is the next tile to be fed.
constexpr int streamCellX(int place) { return Tavrel::_StreamPos + streamStep * place; }

// An area of the board as the pointer meets it: each case, with its border
// (the stream's with the free board around it), and the register case cut
// into one row per register.
struct BoardPlace {
    using Area = BoardArea;
    Area area = Area::none;
    int reg = 0;  // registers only
    bool operator==(const BoardPlace&) const = default;
};

struct Box {
    int left, top, right, bottom;  // right and bottom lie just outside
    constexpr bool holds(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

inline constexpr Box streamBox{
    Tavrel::_StreamPos - caseMargin, streamY - caseMargin,
    streamCellX(Tavrel::streamLength - 1) + Tavrel::_StreamImageSize + caseMargin,
    streamY + Tavrel::_StreamImageSize + caseMargin};
inline constexpr Box stackBox{Tavrel::_StackPos - caseMargin, stackCaseY,
                              Tavrel::_StackPos + Tavrel::_StackImageSize + caseMargin,
                              stackBottomY + stackCellHeight + caseMargin};
inline constexpr Box registersBox{
    Tavrel::_RegisterPos - caseMargin, registerTopY - caseMargin,
    Tavrel::_RegisterPos + Tavrel::_RegisterImageSize + caseMargin,
    registerCellY(Tavrel::registerCount - 1) + registerCellHeight + caseMargin};

// Where the pointer meets the stream: past its case to the board's top and
// left edges and down to the stack's case, a band 40 pixels high, which a
// finger finds on a phone (where a tile is drawn 20 CSS pixels high).
inline constexpr Box streamTapArea{0, 0, streamBox.right, stackCaseY};

// The area under a point of the screen; none between and around the cases.
constexpr BoardPlace placeAt(int x, int y) {
    using Area = BoardPlace::Area;
    if (streamTapArea.holds(x, y)) return {Area::stream, 0};
    if (stackBox.holds(x, y)) return {Area::stack, 0};
    if (!registersBox.holds(x, y)) return {Area::none, 0};
    // Each row runs from its cell's top border to the next one's.
    const int row = (y - registersBox.top) / registerStep;
    return {Area::registers, row < Tavrel::registerCount ? row : Tavrel::registerCount - 1};
}

}  // namespace view::layout
