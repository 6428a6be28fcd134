// The cost of each move and of replaying long command strings, beside one raw
// std::mt19937 draw, so the rules' overhead reads as a ratio to the generator.
// Runs the rules on their plain value: no game folder, no back end.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "game/rules/rules.hpp"
#include "lib/replay/replay.hpp"
#include "rnd/rnd.hpp"

namespace {

void RawMt19937Draw(benchmark::State& state) {
    std::mt19937 generator(1);
    for (auto _ : state) benchmark::DoNotOptimize(generator());
}
BENCHMARK(RawMt19937Draw);

void RndNext(benchmark::State& state) {
    rnd::setSeed(1);
    for (auto _ : state) benchmark::DoNotOptimize(rnd::next());
}
BENCHMARK(RndNext);

void NewTile(benchmark::State& state) {
    SeededRolls rolls(1);
    for (auto _ : state) benchmark::DoNotOptimize(rolls.newTile());
}
BENCHMARK(NewTile);

// Each move below takes effect every time: the board is put back by plain
// field writes, which cost next to nothing beside the move.
void Feed(benchmark::State& state) {
    SeededRolls rolls(1);
    GameState game = SeededGame(1).state();
    for (auto _ : state) {
        if (game.stackCount == GameState::stackLimit) game.stackCount = 0;
        rules::feed(game, rolls);
    }
}
BENCHMARK(Feed);

void PopRegister(benchmark::State& state) {
    GameState game = SeededGame(1).state();
    game.stack.assign(20, 4);
    for (auto _ : state) {
        game.stackCount = 16;
        game.registers[1] = 0;
        rules::popRegister(game, 1);
    }
}
BENCHMARK(PopRegister);

void PushRegister(benchmark::State& state) {
    GameState game = SeededGame(1).state();
    for (auto _ : state) {
        game.stackCount = 0;
        game.registers[1] = 4;
        rules::pushRegister(game, 1);
    }
}
BENCHMARK(PushRegister);

void MergeRegisters(benchmark::State& state) {
    SeededRolls rolls(1);
    GameState game = SeededGame(1).state();
    for (auto _ : state) {
        game.registers = {0, 64, 64};
        rules::mergeRegisters(game, rolls);
    }
}
BENCHMARK(MergeRegisters);

void RefusedFeed(benchmark::State& state) {
    SeededRolls rolls(1);
    GameState game = SeededGame(1).state();
    game.registers = {0, 0, 2};
    for (auto _ : state) rules::feed(game, rolls);
}
BENCHMARK(RefusedFeed);

void Reset(benchmark::State& state) {
    SeededGame game(1);
    for (auto _ : state) game.restart();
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
        SeededGame game(12345);
        replay::applyCommands(game, commands);
        benchmark::DoNotOptimize(game.state().score);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(commands.size()));
}
BENCHMARK_CAPTURE(Replay, moves, std::string("123456789"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Replay, movesAndRestarts, std::string("123456789R"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
