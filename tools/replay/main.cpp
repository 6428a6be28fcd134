// tavrel-replay SEED COMMANDS: replays a game headless and prints its final
// state. Reads nothing but its arguments and standard input.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "game/rules.hpp"
#include "lib/replay/replay.hpp"
#include "rnd/rnd.hpp"

namespace {

constexpr int fatalStatus = 1;
constexpr int usageStatus = 2;

int usageError() {
    std::fputs(
        "usage: tavrel-replay SEED COMMANDS (SEED 0 to 4294967294; COMMANDS '-' reads standard "
        "input)\n",
        stderr);
    return usageStatus;
}

int failure(const std::string& what, int cause) {
    std::fprintf(stderr, "tavrel-replay: %s (%s)\n", what.c_str(), std::strerror(cause));
    return fatalStatus;
}

// Plays standard input a piece at a time, so a game of any length replays in
// the same small memory. False, with errno set, when a read fails.
bool applyStandardInput(SeededGame& game) {
    std::array<char, 64 * 1024> piece;
    for (;;) {
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), stdin);
        replay::applyCommands(game, std::string_view(piece.data(), got));
        if (got < piece.size()) return !std::ferror(stdin);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usageError();
    const auto seed = rnd::parseSeed(argv[1]);
    if (!seed) return usageError();

    const std::string_view commands = argv[2];
    SeededGame game(*seed);
    if (commands != "-") {
        replay::applyCommands(game, commands);
    } else if (!applyStandardInput(game)) {
        return failure("cannot read standard input", errno);
    }
    std::fputs(replay::describe(game).c_str(), stdout);
    if (std::fflush(stdout) != 0) return failure("cannot write standard output", errno);
    return 0;
}
