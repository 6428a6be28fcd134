// tavrel-solve run as a player runs it, in a game folder of its own; every line
// it prints is played on the independent model of the rules.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/rules/reference_rules.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tool_run.hpp"

namespace {

using testsupport::TempFolder;

using testsupport::expectOneUsageLine;
using testsupport::shownArguments;
using testsupport::slurp;
using testsupport::ToolRun;

// Runs the tool built at TAVREL_SOLVE_PATH inside the given game folder, with `input` fed on
// standard input; most calls leave it empty.
ToolRun runSolve(const TempFolder& folder, const std::vector<std::string>& arguments,
                 const std::string& input = "") {
    return testsupport::runTool(TAVREL_SOLVE_PATH, folder, arguments, input);
}

// One parsed output row, with its fields in the tab-separated order that parse reads them: seed,
// won flag (1 for a win), score, move count and the move string.
struct Line {
    std::uint32_t seed;
    int won;
    std::int64_t score;
    std::size_t moves;
    std::string line;
};

// Each separator closes a part, so a trailing separator leaves a final empty part. For example
// "a\nb\n" gives {"a", "b", ""}, and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The output's lines, each checked for its five fields.
std::vector<Line> parse(const std::string& out) {
    std::vector<Line> lines;
    // Unless the output is empty, it must end in a newline, so a last line that was cut off fails
    // here.
    EXPECT_TRUE(out.empty() || out.back() == '\n') << out;
    for (const std::string& text : split(out, '\n')) {
        // Drops the empty part after the final newline, and any blank line.
        if (text.empty()) continue;
        const auto fields = split(text, '\t');
        EXPECT_EQ(fields.size(), 5u) << text;
        // A row without five fields is already recorded as a failure; skipping it keeps the number
        // conversions below from running on it.
        if (fields.size() != 5) continue;
        lines.push_back({static_cast<std::uint32_t>(std::stoul(fields[0])), std::stoi(fields[1]),
                         std::stoll(fields[2]), std::stoul(fields[3]), fields[4]});
    }
    return lines;
}

// The line wins on the model of the rules with the score printed.
void expectProvenWin(const Line& line, const std::string& from = "") {
    SCOPED_TRACE("seed " + std::to_string(line.seed));
    EXPECT_EQ(line.won, 1);
    // The printed move count must match the length of the move string itself.
    EXPECT_EQ(line.moves, line.line.size());
    EXPECT_EQ(line.line.find_first_not_of("12345679"), std::string::npos);
    rulestest::ModelGame model(line.seed);
    // The prefix is replayed first, so a line solved after --from is checked from the seed's own
    // start.
    for (char c : from + line.line) model.command(c);
    const std::string state = model.describe();
    // The model's description must show the game cleared and exactly the printed score, each on a
    // line of its own.
    EXPECT_NE(state.find("\ncleared 1\n"), std::string::npos) << state;
    EXPECT_NE(state.find("\nscore " + std::to_string(line.score) + "\n"), std::string::npos)
        << state;
}

class SolveTool : public ::testing::Test {
protected:
    TempFolder gameFolder;
    void SetUp() override { gameFolder.write("config/keymap.txt", "NUMPAD2 = 2\n"); }
};

TEST_F(SolveTool, PrintsAProvenWinForASeed) {
    // Both goals must end in a win that the model confirms for seed 4242.
    for (const char* goal : {"win", "score"}) {
        SCOPED_TRACE(goal);
        const ToolRun run = runSolve(gameFolder, {"4242", "--goal", goal});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto lines = parse(run.out);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].seed, 4242u);
        expectProvenWin(lines[0]);
    }
}

TEST_F(SolveTool, ContinuesFromThePositionOfACommandPrefix) {
    // The prefix contains a restart (R); the tool prints only the continuation, so the check
    // replays the prefix before it.
    const std::string from = "2222963574R2229635";
    // The second argument list reads the prefix from standard input through "-" and puts the seed
    // last. Both runs get the prefix on standard input.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"77", "--from", from, "--goal", "win"},
          std::vector<std::string>{"--from", "-", "--goal", "win", "77"}}) {
        const ToolRun run = runSolve(gameFolder, arguments, from);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = parse(run.out);
        ASSERT_EQ(lines.size(), 1u);
        expectProvenWin(lines[0], from);
    }
}

TEST_F(SolveTool, SolvesARangeInOrderAndResumesItsOutputFile) {
    const ToolRun whole =
        runSolve(gameFolder, {"--range", "3", "6", "--jobs", "2", "--goal", "win"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    // With two jobs the lines must still come out in seed order, which the loop below checks: seed
    // 3 + i at row i.
    EXPECT_EQ(whole.err, "") << "no progress bar when standard error is no terminal";
    const auto lines = parse(whole.out);
    ASSERT_EQ(lines.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].seed, 3 + i);
        expectProvenWin(lines[i]);
    }

    // A run stopped while writing seed 5's line: seeds 3 and 4 are kept as they
    // are, the half line goes, and 5 and 6 are solved again.
    const std::vector<std::string> rows = split(whole.out, '\n');
    // Seed 4's row is put before seed 3's, so resuming must accept kept rows in any order and copy
    // them byte for byte. The first 9 characters of seed 5's row, with no newline, stand in for
    // the half-written line.
    const std::string kept = rows[1] + "\n" + rows[0] + "\n";
    const std::string path = gameFolder.write("solved.tsv", kept + rows[2].substr(0, 9));
    const ToolRun resumed =
        runSolve(gameFolder, {"--range", "3", "6", "--output", path, "--goal", "win", "--stats"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    // With --output, nothing goes to standard output.
    EXPECT_EQ(resumed.out, "");
    EXPECT_EQ(slurp(path), kept + rows[2] + "\n" + rows[3] + "\n");
    // --stats counts only the seeds solved in this run: 5 and 6, two seeds, both won.
    EXPECT_NE(resumed.err.find("seeds 2, won 2"), std::string::npos) << resumed.err;

    // Nothing left to do: the file stays as it is.
    ASSERT_EQ(runSolve(gameFolder, {"--range", "3", "6", "--output", path}).status, 0);
    EXPECT_EQ(slurp(path), kept + rows[2] + "\n" + rows[3] + "\n");
}

TEST_F(SolveTool, LeavesAnOutputFileItDoesNotKnowAlone) {
    const std::string text = "seed 3 score 12\n3\t1\t100\t2\t22\n";
    const std::string path = gameFolder.write("notes.txt", text);
    const ToolRun run = runSolve(gameFolder, {"--range", "3", "4", "--output", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavrel-solve: " + path + " line 1 is not a tavrel-solve line\n");
    EXPECT_EQ(slurp(path), text);
}

TEST_F(SolveTool, ResumesItsOwnFileWhenTheStartingPositionHasWonAlready) {
    const ToolRun solved = runSolve(gameFolder, {"8", "--goal", "win"});
    ASSERT_EQ(solved.status, 0) << solved.err;
    const auto lines = parse(solved.out);
    ASSERT_EQ(lines.size(), 1u);
    const std::string path = (gameFolder.path() / "won.tsv").string();
    // The --from prefix is the whole winning line, so the start is already cleared. The tool
    // writes a won row with that score, zero moves and an empty move field, and a second run finds
    // nothing left to do.
    const std::vector<std::string> arguments = {"--range",     "8",        "8", "--from",
                                                lines[0].line, "--output", path};
    ASSERT_EQ(runSolve(gameFolder, arguments).status, 0);
    const std::string written = slurp(path);
    EXPECT_EQ(written, "8\t1\t" + std::to_string(lines[0].score) + "\t0\t\n");
    const ToolRun again = runSolve(gameFolder, arguments);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(slurp(path), written);
}

TEST_F(SolveTool, TrustsNoResumedLineThatItsReplayDoesNotBearOut) {
    const ToolRun whole = runSolve(gameFolder, {"--range", "3", "4", "--goal", "win"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto lines = parse(whole.out);
    ASSERT_EQ(lines.size(), 2u);
    // The raw rows for seeds 3 and 4, each with its newline, used to build the forged files.
    const std::string three = split(whole.out, '\n')[0] + "\n";
    const std::string four = split(whole.out, '\n')[1] + "\n";
    const std::string threeScore = std::to_string(lines[0].score);
    const struct {
        const char* why;
        std::string file;
        std::string reason;
    } rows[] = {
        {"a claimed win whose moves do not win", "3\t1\t99999\t3\t222\n",
         "line 1 cannot be trusted: its moves do not win seed 3"},
        {"a win with the wrong score",
         four + "3\t1\t" + std::to_string(lines[0].score + 2) + "\t" +
             std::to_string(lines[0].moves) + "\t" + lines[0].line + "\n",
         "line 2 cannot be trusted: seed 3 scores " + threeScore + " on replay, not " +
             std::to_string(lines[0].score + 2)},
        {"a line not won with a score it never had", "3\t0\t40\t0\t\n",
         "line 1 cannot be trusted: seed 3 scores 0 on replay, not 40"},
        {"a win with no moves from the start", "3\t1\t0\t0\t\n",
         "line 1 cannot be trusted: its moves do not win seed 3"},
        {"a seed twice", three + four + three,
         "line 3 cannot be trusted: seed 3 has a line already (line 1)"},
        {"a seed below the range", "2\t0\t0\t0\t\n",
         "line 1 cannot be trusted: seed 2 is outside the range 3 to 4"},
        {"a seed above the range", three + "5\t0\t0\t0\t\n",
         "line 2 cannot be trusted: seed 5 is outside the range 3 to 4"},
    };
    // Each forged file is written over the same name; the error names the first line that fails,
    // counted from 1.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const std::string path = gameFolder.write("forged.tsv", row.file);
        const ToolRun run =
            runSolve(gameFolder, {"--range", "3", "4", "--output", path, "--goal", "win"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tavrel-solve: " + path + " " + row.reason + "\n");
        // A refused file is never rewritten or truncated.
        EXPECT_EQ(slurp(path), row.file) << "the file is left as it is";
    }
}

TEST_F(SolveTool, RefusesBadArgumentsWithOneUsageLine) {
    // Among these: --jobs and --output are refused without --range, --effort is refused at 0, at 5
    // and with a "+" sign, and a repeated --from or --range is refused.
    const std::vector<std::vector<std::string>> rows = {
        {},
        {"x"},
        {"-1"},
        {"1", "2"},
        {"4294967295"},
        {"1", "--goal"},
        {"1", "--goal", "best"},
        {"1", "--effort", "0"},
        {"1", "--effort", "5"},
        {"1", "--effort", "+1"},
        {"1", "--from"},
        {"1", "--from", "2", "--from", "2"},
        {"1", "--jobs", "2"},
        {"1", "--output", "out.tsv"},
        {"1", "--bogus"},
        {"--range", "5"},
        {"--range", "6", "5"},
        {"--range", "1", "2", "3"},
        {"--range", "1", "2", "--jobs", "0"},
        {"--range", "1", "2", "--jobs", "x"},
        {"--range", "1", "2", "--output", ""},
        {"--range", "1", "2", "--range", "1", "2"},
    };
    for (const auto& arguments : rows) {
        SCOPED_TRACE("arguments " + shownArguments(arguments));
        expectOneUsageLine(runSolve(gameFolder, arguments), "usage: tavrel-solve SEED");
    }
}

TEST_F(SolveTool, RunsFromAnyFolderWithNoGameFiles) {
    testsupport::expectSameRunFromTheRoot(TAVREL_SOLVE_PATH, gameFolder, {"1", "--goal", "win"});
}

}  // namespace
