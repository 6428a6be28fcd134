// One undo on a long game, as the player's driver makes it: the line's last
// move taken off and the board rebuilt by replaying the rest. The line holds
// 20,000 moves that each took effect (random moves of seed 1, with a restart
// where the game could go no further), longer than the solver's best lines.
// Goal: within one frame of the game's loop (its 50 ms pause).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "app/played_game.hpp"
#include "game/rules/rules.hpp"

namespace {

constexpr std::uint32_t seed = 1;
constexpr std::size_t lineLength = 20000;
constexpr double frameMs = 50;

std::string longLine() {
    std::mt19937 random(1);
    const std::string moves = "12345679";
    SeededGame game(seed);
    PlayedGame played;
    played.start(seed);
    int tries = 0;
    while (played.line().size() < lineLength) {
        // A game that took none of the last few hundred moves is stuck: start it again.
        const char command = ++tries > 400 ? 'R' : moves[random() % moves.size()];
        const GameState before = game.state();
        game.run(command);
        if (played.take(command, before, game.state())) tries = 0;
    }
    return played.line();
}

void UndoOnALongLine(benchmark::State& state) {
    const std::string line = longLine();
    PlayedGame played;
    played.start(seed, line);
    GameState board;
    std::chrono::duration<double, std::milli> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        played.undo();
        replayOnto(board, seed, played.line());
        benchmark::DoNotOptimize(board.score);
        spent += std::chrono::steady_clock::now() - start;
        // Back to the whole line for the next undo: a redo without its move costs nothing.
        played.redo();
    }
    state.counters["moves"] = static_cast<double>(line.size());
    // One undo's share of a frame: below 1 meets the goal.
    state.counters["of_a_frame"] =
        spent.count() / static_cast<double>(state.iterations()) / frameMs;
}
BENCHMARK(UndoOnALongLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("goal: one undo within one frame (%.0f ms): of_a_frame below 1\n", frameMs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
