// The mark of the picked tile: ">" at its cell's left edge, "<" at its right;
// the same in green where a dragged tile would land.
#include "view/selection.hpp"

#include "app/dx/dx.hpp"
#include "game/rules/rules.hpp"
#include "game/tavrel.hpp"
#include "view/text.hpp"

namespace view {

namespace {

using namespace layout;

// The default colour of bracket; drawDrag passes landingColour instead to mark where a dragged
// tile would go.
constexpr unsigned selectionColour = 0xFFF060;
constexpr unsigned landingColour = 0x40FFA0;  // the hint's colour for where a tile goes
// Inside the cell, off the tile's number in its middle; one character wide.
constexpr int markInset = 3;
constexpr int markWidth = 9;

// Puts ">" markInset pixels in from the cell's left edge, and "<" so that its own right edge sits
// markInset in from the right edge: with cellWidth 60, "<" starts at cellX + 48.
void bracket(int cellX, int cellWidth, int textY, unsigned colour = selectionColour) {
    drawText(cellX + markInset, textY, ">", colour);
    drawText(cellX + cellWidth - markInset - markWidth, textY, "<", colour);
}

struct Picked {
    ImageHandle picture;
    int width, height;
};

// The picture of the tile a place would give, and its size.
std::optional<Picked> pickedTile(const Tavrel& game, BoardPlace place) {
    // A value with no picture in the map gives handle 0 rather than failing the lookup.
    const auto in = [](const HandleMap& tiles, Tile value) {
        const auto found = tiles.find(value);
        return found != tiles.end() ? found->second : ImageHandle{0};
    };
    // The stream always yields its coming tile; the stack and the registers yield nothing when the
    // place is empty, so drawDrag then draws no tile.
    switch (place.area) {
        case BoardPlace::Area::stream:
            return Picked{in(game.streamTiles, game.comingTile(0)), Tavrel::_StreamImageSize,
                          Tavrel::_StreamImageSize};
        case BoardPlace::Area::stack:
            if (game.stackCount == 0) return std::nullopt;
            return Picked{in(game.stackTiles, game.stack[game.stackCount - 1]),
                          Tavrel::_StackImageSize, stackCellHeight};
        case BoardPlace::Area::registers:
            // A register holding 0 counts as empty.
            if (game.registers[place.reg] == 0) return std::nullopt;
            return Picked{in(game.registerTiles, game.registers[place.reg]),
                          Tavrel::_RegisterImageSize, registerCellHeight};
        case BoardPlace::Area::none: break;
    }
    return std::nullopt;
}

}  // namespace

// Only the stack and the registers are marked; the stream and no place draw nothing, and an empty
// stack has no top cell to bracket.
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

// The landing mark is drawn before the tile, so the dragged tile covers it where they overlap.
void drawDrag(const Tavrel& game, BoardPlace from, PointerPoint at, std::optional<char> command) {
    // Without a command, or with one that names no move, nothing is marked as the landing place.
    const std::optional<MoveCommand> move = command ? moveOf(*command) : std::nullopt;
    const std::optional<MovePlaces> places =
        move ? rules::placesOf(game, *move) : std::optional<MovePlaces>{};
    if (places && places->to.area == BoardArea::stack) {
        bracket(Tavrel::_StackPos, Tavrel::_StackImageSize,
                stackCellY(places->to.index) + stackTextDrop, landingColour);
    } else if (places && places->to.area == BoardArea::registers) {
        bracket(Tavrel::_RegisterPos, Tavrel::_RegisterImageSize,
                registerCellY(places->to.index) + registerTextDrop, landingColour);
    }
    if (const std::optional<Picked> tile = pickedTile(game, from)) {
        // Centres the picture on the pointer: a 64-pixel-wide tile at x = 200 starts at x = 168.
        dx_DrawGraph(at.x - tile->width / 2, at.y - tile->height / 2, tile->picture, transparent);
    }
}

}  // namespace view
