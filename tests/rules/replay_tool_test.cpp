// tavrel-replay run as a player runs it, in a game folder of its own, checked
// against the independent model of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reference_rules.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tool_run.hpp"

namespace {

using testsupport::TempFolder;

using testsupport::expectOneUsageLine;
using testsupport::shownArguments;
using testsupport::slurp;
using testsupport::ToolRun;

ToolRun runReplay(const TempFolder& folder, const std::vector<std::string>& arguments,
                  const std::string& input = "") {
    return testsupport::runTool(TAVREL_REPLAY_PATH, folder, arguments, input);
}

struct StreamRun {
    int status = -1;
    std::string out;
    long peakKiB = 0;  // the tool's largest resident set
};

// Runs `tavrel-replay SEED -` in the folder and writes the commands into its
// standard input as it goes: the head, `fillerBytes` bytes that do nothing,
// then the tail. Nothing of the stream is ever held whole, here or there.
StreamRun replayStream(const TempFolder& folder, const std::string& seed, const std::string& head,
                       std::size_t fillerBytes, const std::string& tail) {
    testsupport::ChildProcess replay({TAVREL_REPLAY_PATH, seed, "-"}, folder.path(), {},
                                     testsupport::ChildInput{.pipe = true});
    // Bytes that do nothing, in blocks of an odd size so the tool's pieces and
    // the writes never line up.
    const std::string block = std::string(77777, '8') + "x\nHq";
    bool sending = replay.writeInput(head);
    for (std::size_t left = fillerBytes; sending && left > 0;) {
        const std::size_t size = std::min(left, block.size());
        sending = replay.writeInput(block.substr(0, size));
        left -= size;
    }
    if (sending) replay.writeInput(tail);
    replay.closeInput();
    const testsupport::ToolRun run = testsupport::finishTool(replay);
    return {run.status, run.out, replay.peakMemoryKiB()};
}

class ReplayTool : public ::testing::Test {
protected:
    TempFolder gameFolder;
    void SetUp() override { gameFolder.write("config/keymap.txt", "NUMPAD2 = 2\n"); }
};

TEST_F(ReplayTool, PrintsTheModelsFinalState) {
    struct Row {
        const char* what;
        std::string seed;
        std::string commands;
        std::uint32_t modelSeed;
    };
    const Row rows[] = {
        {"no commands", "0", "", 0},
        {"the largest seed", "4294967294", "2222", 4294967294u},
        {"leading zeros", "007", "22", 7},
        {"screens, quit and other bytes do nothing", "55", "2HNTQ9x8r q6 5\n7", 55},
        {"restart mid-game", "123", "2297R2", 123},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rulestest::ModelGame model(row.modelSeed);
        for (char c : row.commands) model.command(c);
        const ToolRun run = runReplay(gameFolder, {row.seed, row.commands});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, model.describe());
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(ReplayTool, AgreesWithTheModelOnRandomGames) {
    std::mt19937 chooser(20240601);
    // Mostly moves, so games get going; some restarts and ignored bytes.
    const std::string alphabet = "123456789123456795555522222R HNTQx\n";
    for (int game = 0; game < 60; ++game) {
        const std::uint32_t seed = chooser() % 0xFFFFFFFFu;
        std::string commands;
        const std::size_t length = chooser() % 4000;
        for (std::size_t i = 0; i < length; ++i) {
            const char c = alphabet[chooser() % alphabet.size()];
            // Restarts are kept rare so that long games are played out.
            if (c != 'R' || chooser() % 20 == 0) commands += c;
        }
        rulestest::ModelGame model(seed);
        for (char c : commands) model.command(c);

        SCOPED_TRACE("seed " + std::to_string(seed) + ", commands " + commands);
        const ToolRun run = runReplay(gameFolder, {std::to_string(seed), "-"}, commands);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.out, model.describe());
    }
}

// Moves at both ends of a long stream of bytes that do nothing: the state is
// right, and 40 MiB more input (far past what a line on the command line or a
// solver's --from takes) costs far less than 40 MiB more memory. Nothing
// caps a stream: any length replays.
TEST_F(ReplayTool, ReadsStandardInputAsAStreamInSmallMemory) {
    const std::string head = "2222", tail = "96357";
    rulestest::ModelGame model(123);
    for (char c : head + tail) model.command(c);

    const StreamRun brief = replayStream(gameFolder, "123", head, 0, tail);
    ASSERT_EQ(brief.status, 0);
    EXPECT_EQ(brief.out, model.describe());
    const StreamRun long_ = replayStream(gameFolder, "123", head, std::size_t{40} << 20, tail);
    ASSERT_EQ(long_.status, 0);
    EXPECT_EQ(long_.out, model.describe());
    EXPECT_LT(long_.peakKiB, brief.peakKiB + 4 * 1024)
        << "peak " << long_.peakKiB << " KiB against " << brief.peakKiB
        << " KiB for a short stream";
}

TEST_F(ReplayTool, RefusesBadArgumentsWithOneUsageLine) {
    const std::vector<std::vector<std::string>> rows = {
        {},
        {"1"},
        {"1", "2", "3"},
        {"", "2"},
        {"x", "2"},
        {"-1", "2"},
        {"+1", "2"},
        {" 1", "2"},
        {"1 ", "2"},
        {"1.0", "2"},
        {"0x10", "2"},
        {"4294967295", "2"},
        {"4294967296", "2"},
        {"99999999999999999999", "2"},
    };
    for (const auto& arguments : rows) {
        SCOPED_TRACE("arguments " + shownArguments(arguments));
        expectOneUsageLine(runReplay(gameFolder, arguments), "usage: tavrel-replay SEED COMMANDS");
    }
}

TEST_F(ReplayTool, RunsFromAnyFolderWithNoGameFiles) {
    testsupport::expectSameRunFromTheRoot(TAVREL_REPLAY_PATH, gameFolder, {"1", "2296357"});
}

}  // namespace
