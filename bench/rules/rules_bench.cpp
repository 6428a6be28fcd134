// The cost of each move and of replaying long command strings, beside one raw
// std::mt19937 draw, so the rules' overhead reads as a ratio to the generator.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "app/fatal_error.hpp"
#include "game/tavrel.hpp"
#include "lib/replay/replay.hpp"
#include "rnd/rnd.hpp"

namespace {

Tavrel* game = nullptr;

void RawMt19937Draw(benchmark::State& state) {
    std::mt19937 generator(1);
    for (auto _ : state) benchmark::DoNotOptimize(generator());
}
BENCHMARK(RawMt19937Draw);

void RndNext(benchmark::State& state) {
    replay::startFrom(*game, 1);
    for (auto _ : state) benchmark::DoNotOptimize(rnd::next());
}
BENCHMARK(RndNext);

void NewTile(benchmark::State& state) {
    replay::startFrom(*game, 1);
    for (auto _ : state) benchmark::DoNotOptimize(game->newTile());
}
BENCHMARK(NewTile);

// Each move below takes effect every time: the board is put back by plain
// field writes, which cost next to nothing beside the move.
void Feed(benchmark::State& state) {
    replay::startFrom(*game, 1);
    for (auto _ : state) {
        if (game->stackCount == Tavrel::stackLimit) game->stackCount = 0;
        game->feed();
    }
}
BENCHMARK(Feed);

void PopRegister(benchmark::State& state) {
    replay::startFrom(*game, 1);
    game->stack.assign(20, 4);
    for (auto _ : state) {
        game->stackCount = 16;
        game->registers[1] = 0;
        game->popRegister(1);
    }
}
BENCHMARK(PopRegister);

void PushRegister(benchmark::State& state) {
    replay::startFrom(*game, 1);
    for (auto _ : state) {
        game->stackCount = 0;
        game->registers[1] = 4;
        game->pushRegister(1);
    }
}
BENCHMARK(PushRegister);

void MergeRegisters(benchmark::State& state) {
    replay::startFrom(*game, 1);
    for (auto _ : state) {
        game->registers = {0, 64, 64};
        game->mergeRegisters();
    }
}
BENCHMARK(MergeRegisters);

void RefusedFeed(benchmark::State& state) {
    replay::startFrom(*game, 1);
    game->registers = {0, 0, 2};
    for (auto _ : state) game->feed();
}
BENCHMARK(RefusedFeed);

void Reset(benchmark::State& state) {
    replay::startFrom(*game, 1);
    for (auto _ : state) game->reset();
}
BENCHMARK(Reset);

std::string randomCommands(std::size_t length, const std::string& alphabet) {
    std::mt19937 chooser(7);
    std::string commands(length, ' ');
    for (char& c : commands) c = alphabet[chooser() % alphabet.size()];
    return commands;
}

// A million commands, as tavrel-replay receives them; one in ten restarts in
// the second string.
void Replay(benchmark::State& state, const std::string& alphabet) {
    const std::string commands = randomCommands(1'000'000, alphabet);
    for (auto _ : state) {
        replay::startFrom(*game, 12345);
        replay::applyCommands(*game, commands);
        benchmark::DoNotOptimize(game->score);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(commands.size()));
}
BENCHMARK_CAPTURE(Replay, moves, std::string("123456789"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Replay, movesAndRestarts, std::string("123456789R"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Built in the game folder, as tavrel-replay builds it.
    std::unique_ptr<Tavrel> headless;
    try {
        headless = replay::makeGame();
    } catch (const FatalError& error) {
        std::fprintf(stderr, "tavrel-bench-rules: run in the game folder: %s\n", error.what());
        return 1;
    }
    game = headless.get();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
