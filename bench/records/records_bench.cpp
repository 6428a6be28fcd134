// The statistics of a log of 1,000 long games, as the screen and --stats work
// them out: the log read through the one reader, every record replayed and
// checked, the summary and its lines, par from its cache. The goal is 200 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/records/game_log.hpp"
#include "app/records/par.hpp"
#include "app/records/report.hpp"
#include "game/rules/rules.hpp"
#include "solver/solver.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int loggedGames = 1000;
constexpr double goalMs = 200;
// Distinct score-goal lines, each some 15,000 moves; the log repeats them.
constexpr std::uint32_t distinctSeeds = 8;

struct Log {
    fs::path folder;
    double meanMoves = 0;
};

const Log& longGameLog() {
    static const Log log = [] {
        Log made;
        made.folder = fs::temp_directory_path() /
                      ("tavrel-bench-records-" + std::to_string(std::random_device{}()));
        fs::create_directories(made.folder);
        std::vector<records::GameRecord> games;
        for (std::uint32_t seed = 0; seed < distinctSeeds; ++seed) {
            const solver::Solution best = solver::solve(solver::Position(seed), {});
            records::GameRecord record;
            record.seed = seed;
            record.line = best.line;
            record.moves = static_cast<std::int64_t>(best.line.size());
            record.score = best.finalScore;
            record.won = best.won;
            record.date = "2026-12-17T22:33:45Z";
            record.version = "1.0.0";
            games.push_back(record);
            // Par comes from the cache, as on every showing after the first.
            records::ParBook(made.folder / records::parFileName).parOf(seed);
        }
        std::string text;
        std::int64_t moves = 0;
        for (int i = 0; i < loggedGames; ++i) {
            const records::GameRecord& game = games[i % games.size()];
            text += records::recordText(game);
            moves += game.moves;
        }
        std::FILE* file = std::fopen((made.folder / records::logFileName).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        made.meanMoves = static_cast<double>(moves) / loggedGames;
        return made;
    }();
    return log;
}

void Statistics(benchmark::State& state) {
    const Log& log = longGameLog();
    std::size_t lines = 0;
    for (auto _ : state) {
        const records::StatisticsReport report = records::reportStatistics(log.folder);
        lines = report.lines.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["games"] = loggedGames;
    state.counters["meanMoves"] = log.meanMoves;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["goalMs"] = goalMs;
}
BENCHMARK(Statistics)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(longGameLog().folder, ignored);
    return 0;
}
