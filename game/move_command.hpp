// The command table and the rules' merging pair, for the frame loop and the
// marks of a hint; and whether a game is stuck, for the frame drivers.
#pragma once

#include <algorithm>
#include <array>

#include "game/rules/commands.hpp"
#include "game/rules/rules.hpp"

// A game that can never feed or merge again, and so never win: its tiles take
// all sixteen places (a feed needs empty registers and room on the stack, so
// no tile ever comes on again) and the three within reach, those in the
// registers and the stack's top ones, all differ. Pops and pushes still move
// those three about, at two points each, but never bring two equal ones
// together. A cleared game is over, not stuck.
inline bool isStuck(const GameState& game) {
    if (game.cleared) return false;
    std::array<Tile, GameState::registerCount> reach{};
    int held = 0;
    for (Tile tile : game.registers) {
        if (tile != 0) reach[held++] = tile;
    }
    if (game.stackCount + held < GameState::stackLimit) return false;
    for (int place = game.stackCount - 1; held < GameState::registerCount; --place) {
        reach[held++] = game.stack[place];
    }
    std::sort(reach.begin(), reach.end());
    return std::adjacent_find(reach.begin(), reach.end()) == reach.end();
}
