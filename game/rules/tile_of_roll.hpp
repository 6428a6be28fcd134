// Which tile a roll of 0 to 999 gives: 64 eights, 128 fours, 256 twos, the rest
// ones. Shared by the game's rolls and the solver's copy of a seed's future.
#pragma once

#include <cstdint>

// The game rolls modulo this range.
inline constexpr std::uint32_t rollRange = 1000;

inline std::int32_t tileOfRoll(std::uint32_t roll) {
    if (roll < 64) return 8;
    if (roll < 192) return 4;
    if (roll < 448) return 2;
    return 1;
}
