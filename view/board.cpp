// Draws one frame of the game screen: the three board areas, then the status
// texts and overlays. Never clears the screen, waits or reads keys.
#include <algorithm>
#include <cstddef>

#include "app/dx/dx.hpp"
#include "game/tavrel.hpp"
#include "view/layout.hpp"

namespace {

using namespace view::layout;

void drawTile(int x, int y, const HandleMap& tiles, Tile value) {
    // Only keys of the map reach here while the move rules hold; a stray value
    // is left undrawn rather than added to the map.
    auto found = tiles.find(value);
    if (found != tiles.end()) dx_DrawGraph(x, y, found->second, transparent);
}

}  // namespace

void Tavrel::update() {
    drawStream();
    drawRegisters();
    drawStack();
    drawScore();
    drawSeed();
    if (cleared) drawCongratulations();
    if (!played) drawWelcome();
}

void Tavrel::drawStack() {
    dx_DrawGraph(_StackPos - caseMargin, stackCaseY, stackCase, transparent);
    // The storage may hold left-overs above stackCount; they are not on the stack.
    const int onStack = std::min<std::size_t>(stackCount, stack.size());
    for (int i = 0; i < onStack; ++i) {
        drawTile(_StackPos, stackCellY(i), stackTiles, stack[i]);
    }
}

void Tavrel::drawRegisters() {
    dx_DrawGraph(_RegisterPos - caseMargin, registerTopY - caseMargin, registerCase, transparent);
    for (int i = 0; i < registerCount; ++i) {
        if (registers[i] == 0) continue;  // an empty register lets the case show
        drawTile(_RegisterPos, registerCellY(i), registerTiles, registers[i]);
    }
}

void Tavrel::drawStream() {
    dx_DrawGraph(_StreamPos - caseMargin, streamY - caseMargin, streamCase, transparent);
    // Left to right in feeding order, starting with the next tile to be fed.
    for (int place = 0; place < streamLength; ++place) {
        drawTile(streamCellX(place), streamY, streamTiles, comingTile(place));
    }
}
