// The board's limits and the scoring: the one place that both the rules' plain
// value and the solver's packed board take them from. Values only, no state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace rules {

inline constexpr int stackLimit = 16;
inline constexpr int streamLength = 10;
inline constexpr int registerCount = 3;
inline constexpr std::int32_t winningTile = 2048;

inline constexpr std::int64_t feedReward = 5;
inline constexpr std::int64_t moveCost = 2;

// A push or a pop costs moveCost, and the score never drops below 0.
constexpr std::int64_t afterMoveCost(std::int64_t score) {
    return score > moveCost ? score - moveCost : 0;
}

// Merges forming 8 or more earn half the new tile; those forming 2 or 4 nothing.
constexpr std::int64_t mergeReward(std::int32_t formed) { return formed > 4 ? formed / 2 : 0; }

// The merge that wins doubles the score, its own reward included.
constexpr std::int64_t afterWinning(std::int64_t score) { return score * 2; }

// The pairs a merge tries, in this order; the tile formed lands in the first.
inline constexpr std::array<std::pair<int, int>, 3> mergePairs{{{0, 1}, {0, 2}, {1, 2}}};

// The pair of registers a merge takes: the first equal, non-empty pair. None
// when no pair is equal. Registers hold tiles or the solver's codes of them.
template <class Registers>
constexpr std::optional<std::pair<int, int>> mergingPair(const Registers& registers) {
    for (const auto& [a, b] : mergePairs) {
        if (registers[a] != 0 && registers[a] == registers[b]) return std::pair{a, b};
    }
    return std::nullopt;
}

// The game is won once register 0 or 1 holds the winning tile: the only
// registers a merge lands in.
template <class Registers, class Value>
constexpr bool holdsWin(const Registers& registers, Value winning) {
    return registers[0] == winning || registers[1] == winning;
}

}  // namespace rules
