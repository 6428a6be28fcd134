// Which registers a merge takes, and whether a game is stuck: shared by the
// rules, the frame drivers and the marks of a hint.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "game/commands.hpp"
#include "game/tavrel.hpp"

// The pair of registers a merge takes: the first equal, non-empty pair in the
// order 0 & 1, 0 & 2, 1 & 2. None when no pair is equal.
constexpr std::optional<std::pair<int, int>> mergingPair(
    const std::array<Tile, Tavrel::registerCount>& registers) {
    constexpr std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& [a, b] : pairs) {
        if (registers[a] != 0 && registers[a] == registers[b]) return std::pair{a, b};
    }
    return std::nullopt;
}

// A game that can never feed or merge again, and so never win: its tiles take
// all sixteen places (a feed needs empty registers and room on the stack, so
// no tile ever comes on again) and the three within reach, those in the
// registers and the stack's top ones, all differ. Pops and pushes still move
// those three about, at two points each, but never bring two equal ones
// together. A cleared game is over, not stuck.
inline bool isStuck(const Tavrel& game) {
    if (game.cleared) return false;
    std::array<Tile, Tavrel::registerCount> reach{};
    int held = 0;
    for (Tile tile : game.registers) {
        if (tile != 0) reach[held++] = tile;
    }
    if (game.stackCount + held < Tavrel::stackLimit) return false;
    for (int place = game.stackCount - 1; held < Tavrel::registerCount; --place) {
        reach[held++] = game.stack[place];
    }
    std::sort(reach.begin(), reach.end());
    return std::adjacent_find(reach.begin(), reach.end()) == reach.end();
}
