// tavrel-replay run as a player runs it, in a game folder of its own, checked
// against the independent model of the rules.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reference_rules.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using testsupport::TempFolder;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool in the folder with these arguments and standard input.
ToolRun runReplay(const TempFolder& folder, const std::vector<std::string>& arguments,
                  const std::string& input = "") {
    folder.write("stdin", input);
    std::string command = "cd " + quoted(folder.path().string()) + " && " + TAVREL_REPLAY_PATH;
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " <stdin >stdout 2>stderr";
    const int result = std::system(command.c_str());
    const int status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return {status, slurp(folder.path() / "stdout"), slurp(folder.path() / "stderr")};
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
        std::string shown;
        for (const std::string& argument : arguments) shown += "[" + argument + "] ";
        SCOPED_TRACE("arguments " + shown);
        const ToolRun run = runReplay(gameFolder, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("usage: tavrel-replay SEED COMMANDS")) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not exactly one line: " << run.err;
    }
}

TEST(ReplayToolOutsideTheGameFolder, ReportsTheMissingKeyMapLikeTheGame) {
    TempFolder empty;
    const ToolRun run = runReplay(empty, {"1", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "KeyMapFileError: Cannot open file `config/keymap.txt' in mode `rb' (No such file or "
              "directory)\n");
}

}  // namespace
