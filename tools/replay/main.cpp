// tavrel-replay SEED COMMANDS: replays a game headless and prints its final
// state. Reads nothing but its arguments and standard input.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "game/rules/rules.hpp"
#include "lib/replay/replay.hpp"
#include "platform/files/read_file.hpp"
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

int failure(const std::string& what, const std::string& reason) {
    std::fprintf(stderr, "tavrel-replay: %s (%s)\n", what.c_str(), reason.c_str());
    return fatalStatus;
}

// Plays standard input a piece at a time, so a game of any length replays in
// the same small memory: no cap, since nothing of it is kept. Input that never
// ends is replayed until the tool is stopped.
bool applyStandardInput(SeededGame& game, std::string* failure) {
    return files::readStream(
        STDIN_FILENO, std::numeric_limits<std::size_t>::max(),
        [&game](std::string_view piece) {
            replay::applyCommands(game, piece);
            return true;
        },
        failure);
}

int run(int argc, char** argv) {
    if (argc != 3) return usageError();
    const auto seed = rnd::parseSeed(argv[1]);
    if (!seed) return usageError();

    const std::string_view commands = argv[2];
    SeededGame game(*seed);
    std::string reason;
    if (commands != "-") {
        replay::applyCommands(game, commands);
    } else if (!applyStandardInput(game, &reason)) {
        return failure("cannot read standard input", reason);
    }
    std::fputs(replay::describe(game).c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return failure("cannot write standard output", std::strerror(errno));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        return failure("unexpected error", error.what());
    } catch (...) {
        return failure("unexpected error", "unknown failure");
    }
}
