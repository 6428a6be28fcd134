// tavrel-replay SEED COMMANDS: replays a game headless and prints its final
// state. Runs in the game folder, since the game object reads config/keymap.txt.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "app/error_report.hpp"
#include "app/fatal_error.hpp"
#include "game/tavrel.hpp"
#include "rnd/rnd.hpp"
#include "tools/replay/replay.hpp"

namespace {

constexpr int usageStatus = 2;

int usageError() {
    std::fputs(
        "usage: tavrel-replay SEED COMMANDS (SEED 0 to 4294967294; COMMANDS '-' reads standard "
        "input; run in the game folder)\n",
        stderr);
    return usageStatus;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usageError();
    const auto seed = rnd::parseSeed(argv[1]);
    if (!seed) return usageError();

    std::string commands = argv[2];
    if (commands == "-") {
        commands.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    try {
        auto game = replay::makeGame();
        replay::startFrom(*game, *seed);
        replay::applyCommands(*game, commands);
        std::fputs(replay::describe(*game).c_str(), stdout);
    } catch (const FatalError& error) {
        return reportFatalError(error, nullptr);
    }
    return 0;
}
