// Which registers a merge takes: shared by the rules and the marks of a hint.
#pragma once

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
