// The mark of the picked tile: ">" at its cell's left edge, "<" at its right.
#include "view/selection.hpp"

#include "game/tavrel.hpp"
#include "view/text.hpp"

namespace view {

namespace {

using namespace layout;

constexpr unsigned selectionColour = 0xFFF060;
// Inside the cell, off the tile's number in its middle; one character wide.
constexpr int markInset = 3;
constexpr int markWidth = 9;

void bracket(int cellX, int cellWidth, int textY) {
    drawText(cellX + markInset, textY, ">", selectionColour);
    drawText(cellX + cellWidth - markInset - markWidth, textY, "<", selectionColour);
}

}  // namespace

void drawSelection(const Tavrel& game, BoardPlace place) {
    switch (place.area) {
        case BoardPlace::Area::stack:
            if (game.stackCount > 0) {
                bracket(Tavrel::_StackPos, Tavrel::_StackImageSize,
                        stackCellY(game.stackCount - 1) + stackTextDrop);
            }
            break;
        case BoardPlace::Area::registers:
            bracket(Tavrel::_RegisterPos, Tavrel::_RegisterImageSize,
                    registerCellY(place.reg) + registerTextDrop);
            break;
        case BoardPlace::Area::stream:
        case BoardPlace::Area::none: break;
    }
}

}  // namespace view
