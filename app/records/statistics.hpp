// The player's statistics, summed up from the verified games of the log, and
// their text for the statistics screen and `tavrel --stats`. Reads no file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/records/game_log.hpp"

namespace records {

struct SeedRecord {
    std::uint32_t seed = 0;
    int played = 0;
    int won = 0;
    std::int64_t bestScore = 0;
};

struct Statistics {
    int played = 0;
    int won = 0;
    int currentStreak = 0;  // wins at the end of the log
    int bestStreak = 0;
    std::int64_t bestScore = 0;
    std::map<std::uint32_t, SeedRecord> seeds;
    // Seeds by their latest game, the latest first, each once.
    std::vector<std::uint32_t> recentSeeds;
};

Statistics summarize(const std::vector<PlayedGame>& games);

// How many seeds the screen and --stats list with their par.
inline constexpr std::size_t shownSeeds = 6;

// The solver's best score for a seed; none when it is not known in time.
using ParOf = std::function<std::optional<std::int64_t>(std::uint32_t seed)>;

// The lines both show: the totals, then the latest seeds with their best
// score beside par, then a note on records that do not count.
std::vector<std::string> statisticsLines(const Statistics& statistics, const ParOf& parOf,
                                         std::size_t badRecords);

}  // namespace records
