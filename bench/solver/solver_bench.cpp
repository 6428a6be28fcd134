// The solver per seed (quick win and best score), its spread over a run of
// seeds (median, p99, memory, win rate), and hints from positions mid-game.
// Times are processor time of the solving thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "solver/solver.hpp"

namespace {

solver::Options options(solver::Goal goal, int effort, std::uint64_t workLimit = 0) {
    return {goal, effort, workLimit, nullptr};
}

// One seed an iteration, going round the seeds from 0.
void PerSeed(benchmark::State& state, solver::Goal goal, int effort, std::uint32_t seeds) {
    std::uint32_t seed = 0;
    std::int64_t won = 0;
    for (auto _ : state) {
        const auto solution = solver::solve(solver::Position(seed), options(goal, effort));
        won += solution.won;
        benchmark::DoNotOptimize(solution.finalScore);
        seed = (seed + 1) % seeds;
    }
    state.counters["winRate"] =
        benchmark::Counter(static_cast<double>(won) / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(PerSeed, win, solver::Goal::win, 1, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerSeed, score, solver::Goal::score, 1, 500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerSeed, scoreEffort2, solver::Goal::score, 2, 500)
    ->Unit(benchmark::kMillisecond);

double at(const std::vector<double>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * sorted.size()))];
}

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void countSpread(benchmark::State& state, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters["medianMs"] = at(times, 0.5);
    state.counters["p99Ms"] = at(times, 0.99);
    state.counters["maxMs"] = times.back();
}

// Every seed of a run once; the spread shows as counters. For longer runs use
// tavrel-solve --range A B --stats.
void SeedRun(benchmark::State& state, solver::Goal goal, int effort) {
    const auto seeds = static_cast<std::uint32_t>(state.range(0));
    std::vector<double> times;
    std::vector<double> scores;
    std::size_t won = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        times.clear();
        scores.clear();
        won = 0;
        for (std::uint32_t seed = 0; seed < seeds; ++seed) {
            const double before = threadMilliseconds();
            const auto solution = solver::solve(solver::Position(seed), options(goal, effort));
            times.push_back(threadMilliseconds() - before);
            scores.push_back(static_cast<double>(solution.finalScore));
            won += solution.won;
            bytes = std::max(bytes, solution.searchBytes);
        }
    }
    countSpread(state, times);
    std::sort(scores.begin(), scores.end());
    state.counters["winRate"] = static_cast<double>(won) / seeds;
    state.counters["medianScore"] = at(scores, 0.5);
    state.counters["p10Score"] = at(scores, 0.1);
    state.counters["p90Score"] = at(scores, 0.9);
    state.counters["searchMB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK_CAPTURE(SeedRun, win, solver::Goal::win, 1)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SeedRun, score, solver::Goal::score, 1)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Positions a player meets: partway along a quick win, and after long random
// play, where a win may no longer exist.
std::vector<solver::Position> midGamePositions() {
    std::vector<solver::Position> positions;
    std::mt19937 chooser(13);
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const auto line = solver::solve(solver::Position(seed), options(solver::Goal::win, 1)).line;
        for (std::size_t quarter = 1; quarter <= 3; ++quarter) {
            positions.push_back(
                solver::positionAfter(seed, line.substr(0, line.size() * quarter / 4)));
        }
        std::string wander;
        for (int i = 0; i < 3000; ++i) wander += "12345679522"[chooser() % 11];
        positions.push_back(solver::positionAfter(seed, wander));
    }
    return positions;
}

// A hint as the game asks for it, with the game's work limit.
void Hint(benchmark::State& state, solver::Goal goal) {
    static const std::vector<solver::Position> positions = midGamePositions();
    std::size_t next = 0;
    std::int64_t won = 0;
    for (auto _ : state) {
        const auto solution =
            solver::solve(positions[next], options(goal, 1, solver::hintWorkLimit));
        won += solution.won;
        next = (next + 1) % positions.size();
    }
    state.counters["winRate"] =
        benchmark::Counter(static_cast<double>(won) / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(Hint, win, solver::Goal::win)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Hint, score, solver::Goal::score)->Unit(benchmark::kMillisecond);

// Every mid-game position once, for the spread of hint times.
void HintRun(benchmark::State& state, solver::Goal goal) {
    static const std::vector<solver::Position> positions = midGamePositions();
    std::vector<double> times;
    std::size_t won = 0;
    for (auto _ : state) {
        times.clear();
        won = 0;
        for (const auto& position : positions) {
            const double before = threadMilliseconds();
            won += solver::solve(position, options(goal, 1, solver::hintWorkLimit)).won;
            times.push_back(threadMilliseconds() - before);
        }
    }
    countSpread(state, times);
    state.counters["winRate"] = static_cast<double>(won) / static_cast<double>(positions.size());
}
BENCHMARK_CAPTURE(HintRun, win, solver::Goal::win)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(HintRun, score, solver::Goal::score)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
