// Sums the games up and writes the lines the screen and --stats share.
#include "app/records/statistics.hpp"

#include <algorithm>
#include <cstdio>

namespace records {

// One pass in log order. The streak counts wins in a row and drops to 0 on a loss: won, won, lost,
// won gives a best streak of 2 and a current streak of 1. A seed's entry is made by operator[] on
// its first game. Best scores start at 0, so they never fall below it.
Statistics summarize(const std::vector<PlayedGame>& games) {
    Statistics statistics;
    int streak = 0;
    for (const PlayedGame& game : games) {
        ++statistics.played;
        statistics.won += game.won;
        streak = game.won ? streak + 1 : 0;
        statistics.bestStreak = std::max(statistics.bestStreak, streak);
        statistics.bestScore = std::max(statistics.bestScore, game.score);
        SeedRecord& seed = statistics.seeds[game.seed];
        seed.seed = game.seed;
        ++seed.played;
        seed.won += game.won;
        seed.bestScore = std::max(seed.bestScore, game.score);
    }
    statistics.currentStreak = streak;
    // Walks from the latest game back, adding each seed the first time it is met: seeds 5, 7, 5 in
    // log order give 5 then 7. It stops early once every distinct seed is listed.
    for (auto game = games.rbegin(); game != games.rend(); ++game) {
        if (statistics.recentSeeds.size() == statistics.seeds.size()) break;
        if (std::find(statistics.recentSeeds.begin(), statistics.recentSeeds.end(), game->seed) ==
            statistics.recentSeeds.end())
            statistics.recentSeeds.push_back(game->seed);
    }
    return statistics;
}

std::vector<std::string> statisticsLines(const Statistics& statistics, const ParOf& parOf,
                                         std::size_t badRecords) {
    std::vector<std::string> lines;
    // snprintf cuts any longer line to the 63 characters this buffer holds.
    char text[64];
    // The rate rounds to the nearest percent by adding half of played before dividing: 2 won of 3
    // gives (200 + 1) / 3 = 67. No games give 0 rather than a division by zero.
    const int rate = statistics.played == 0
                         ? 0
                         : (statistics.won * 100 + statistics.played / 2) / statistics.played;
    std::snprintf(text, sizeof text, "Played %d  Won %d (%d%%)", statistics.played, statistics.won,
                  rate);
    lines.emplace_back(text);
    std::snprintf(text, sizeof text, "Streak %d  Best streak %d", statistics.currentStreak,
                  statistics.bestStreak);
    lines.emplace_back(text);
    std::snprintf(text, sizeof text, "Best score %lld",
                  static_cast<long long>(statistics.bestScore));
    lines.emplace_back(text);
    // The column header shows only when there is a seed to list.
    if (!statistics.recentSeeds.empty()) lines.emplace_back("Seed       Best     Par");
    // At most shownSeeds of the latest seeds get a row, and each asks parOf, which may mean a
    // solver search; a par not known shows as "?".
    const std::size_t shown = std::min(shownSeeds, statistics.recentSeeds.size());
    for (std::size_t i = 0; i < shown; ++i) {
        // at() finds every seed here, as recentSeeds holds only keys of seeds.
        const SeedRecord& seed = statistics.seeds.at(statistics.recentSeeds[i]);
        const std::optional<std::int64_t> par = parOf(seed.seed);
        const std::string parText = par ? std::to_string(*par) : "?";
        // Widths 10, 5 and 7 line the numbers up under the header: seed left-aligned, best and par
        // right-aligned.
        std::snprintf(text, sizeof text, "%-10u %5lld %7s", seed.seed,
                      static_cast<long long>(seed.bestScore), parText.c_str());
        lines.emplace_back(text);
    }
    if (badRecords > 0) {
        std::snprintf(text, sizeof text, "%zu bad record%s skipped", badRecords,
                      badRecords == 1 ? "" : "s");
        lines.emplace_back(text);
    }
    return lines;
}

}  // namespace records
