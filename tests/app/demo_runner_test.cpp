// tavrel-demo itself: its command line, script errors, the trace file, the
// timedemo figures, and the executable run the way a developer runs it.
#include "lib/demo/demo_runner.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/demo_support.hpp"
#include "tests/support/tool_run.hpp"

namespace {

using testsupport::countLines;
using testsupport::DemoResult;
using testsupport::GameFolder;
using testsupport::runDemoScript;

// Drives the demo runner in two ways: in-process through demo::demoMain with string streams, and
// as the built executable started by ChildProcess in a temporary game folder. The in-process cases
// check the exit status. It is 2 for a bad command line or a bad script, 1 for a failure while
// running such as an unwritable trace, and 0 for a clean run. They also check the exact standard
// error text and how many DxLib_End lines the recorded trace holds. The last two tests read the
// child's peak memory to show a long script is not kept whole.
const std::string usage = "usage: tavrel-demo SCRIPT [--trace FILE] [--timedemo]\n";

// Collects lines with getline, so a final newline leaves no empty last entry; a file that cannot
// be opened yields an empty vector, since the first read already fails.
std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Puts in place the two things every run here needs before a script starts: the fixture pictures
// and a key map written from the given text.
struct GameReady : GameFolder {
    explicit GameReady(const char* keymap) {
        writeFixturePictures();
        writeKeymap(keymap);
    }
};

// Every row must be refused with status 2 and nothing on standard output. A bare missing SCRIPT
// gets only the usage, and every other row gets one reason line before it. An unreadable script
// also counts as a command-line error, with the system's reason in parentheses.
TEST(DemoRunner, RefusesABadCommandLineWithTheUsage) {
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } rows[] = {
        {{}, usage},
        {{"--timedemo"}, usage},
        {{"--bogus", "script.txt"}, "tavrel-demo: unknown option '--bogus'\n" + usage},
        {{"a.txt", "b.txt"}, "tavrel-demo: one SCRIPT only\n" + usage},
        {{"a.txt", "--trace"}, "tavrel-demo: --trace needs a FILE\n" + usage},
        {{"/no/such/script.txt", "--timedemo"},
         "tavrel-demo: cannot read script /no/such/script.txt (No such file or directory)\n" +
             usage},
    };
    for (const auto& row : rows) {
        std::ostringstream out;
        std::ostringstream err;
        SCOPED_TRACE(row.err);
        EXPECT_EQ(demo::demoMain(row.arguments, out, err), 2);
        EXPECT_EQ(err.str(), row.err);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(DemoRunner, ReportsScriptErrorsByLineWithStatusTwo) {
    const struct {
        const char* script;
        const char* err;
        int endCalls;  // a script that does not fit the game still shuts the library down once
    } rows[] = {
        {"-\n\nKEY_FOO\n", "tavrel-demo: script line 3: unknown key name 'KEY_FOO'\n", 0},
        {"input 5\n",
         "tavrel-demo: script line 1: the game asks for a keyboard snapshot here, not a number "
         "entry answer\n",
         1},
        {"-\nKEY_N\n# no answer for the seed screen\n-\n",
         "tavrel-demo: script line 4: the game asks for a number entry answer (input N) here, not "
         "a keyboard "
         "snapshot\n",
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        GameReady folder("KEY_N = N\n");
        const DemoResult run = runDemoScript(folder, row.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(countLines(run.trace, "DxLib_End"), row.endCalls);
    }
}

TEST(DemoRunner, TimedemoPrintsTheFramesItDrew) {
    GameReady folder("KEY_H = H\n");
    // Four main-loop frames, with a help screen that draws one more frame of its own.
    const DemoResult run = runDemoScript(folder, "-\nKEY_H\n-\nKEY_ESCAPE\n-\n-\n");
    ASSERT_EQ(run.status, 0) << run.err;
    int frames = 0;
    double rate = 0;
    char rateText[32] = {};
    // %31s stops at the space after the rate and fits the 32-byte buffer with its terminator; a
    // return of 2 means both the count and the rate text were read.
    ASSERT_EQ(std::sscanf(run.out.c_str(), "frames %d, %31s frames per second", &frames, rateText),
              2)
        << run.out;
    rate = std::atof(rateText);
    // one decimal, and nothing after the line
    EXPECT_EQ(run.out,
              "frames " + std::to_string(frames) + ", " + rateText + " frames per second\n");
    // One decimal puts the dot second from the end: for "12.5", find gives 2 and strlen minus 2 is
    // also 2.
    EXPECT_EQ(std::string(rateText).find('.'), std::strlen(rateText) - 2) << rateText;
    // The printed count must equal the ClearDrawScreen lines in the trace, so the help screen's
    // own frame is counted as well.
    EXPECT_EQ(frames, countLines(run.trace, "ClearDrawScreen"));
    EXPECT_EQ(frames, 5);
    EXPECT_GT(rate, 0.0);

    // A second run with timedemo switched off shows the figures line is printed only when asked
    // for.
    testsupport::DemoRunOptions pacedOptions;
    pacedOptions.timedemo = false;
    const DemoResult paced = runDemoScript(folder, "-\n", pacedOptions);
    EXPECT_EQ(paced.status, 0);
    EXPECT_EQ(paced.out, "") << "without --timedemo nothing is printed";
}

// A trace path in a folder that does not exist ends the run with status 1 and the system's reason;
// a plain relative path is written inside the game folder.
TEST(DemoRunner, WritesTheTraceFile) {
    GameReady folder("KEY_NUMPAD2 = 2\n");
    testsupport::DemoRunOptions options;
    options.tracePath = "no-such-folder/trace.txt";
    const DemoResult run = runDemoScript(folder, "-\nKEY_NUMPAD2\n-\n", options);
    ASSERT_EQ(run.status, 1) << "a trace file in a missing folder is refused";
    EXPECT_EQ(run.err,
              "tavrel-demo: cannot write trace no-such-folder/trace.txt (No such file or "
              "directory)\n");

    options.tracePath = "trace.txt";
    const DemoResult traced = runDemoScript(folder, "-\nKEY_NUMPAD2\n-\n", options);
    ASSERT_EQ(traced.status, 0) << traced.err;
    // The file written to disk must match, line for line, the trace the harness hands back.
    EXPECT_EQ(readLines(folder.path() / "trace.txt"), traced.trace);
    // KEY_NUMPAD2 is bound to 2, and the score text reading 5 after that feed is drawn exactly
    // once.
    EXPECT_EQ(countLines(traced.trace, "DrawString 80 430 \"Score:5\""), 1);
}

// The executable, started in a game folder the way a developer starts it.
TEST(DemoRunner, ExecutableRunsInTheCurrentFolder) {
    const struct {
        const char* script;
        int status;
        const char* err;
    } rows[] = {
        {"-\nKEY_Q\n", 0, ""},
        {"init-fails\n", 1,
         "GraphicsStartError: DXライブラリの初期化に失敗\ninit-fails in the script\n"},
        {"KEY_Q KEY_NOPE\n", 2, "tavrel-demo: script line 1: unknown key name 'KEY_NOPE'\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        GameReady folder("KEY_Q = Q\n");
        folder.writeFile("script.txt", row.script);
        testsupport::ChildProcess demo(
            {TAVREL_DEMO_PATH, "script.txt", "--trace", "trace.txt", "--timedemo"}, folder.path());
        const testsupport::ToolRun run = testsupport::finishTool(demo);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
        // A status 2 row stops at the script check and never writes a trace, so only the other
        // rows read one.
        if (row.status != 2) {
            // SetGraphMode is the trace's first line even when initialisation then fails, so the
            // status 1 row has a trace too.
            EXPECT_EQ(readLines(folder.path() / "trace.txt").front(), "SetGraphMode 300 450 16 60");
            EXPECT_TRUE(run.out.starts_with("frames ")) << run.out;
        }
    }
}

// A script is read a line at a time: 8 MB of lines cost no more memory than
// two, and every line is still checked before the game starts.
TEST(DemoRunner, ALongScriptTakesTheMemoryOfAShortOne) {
    GameReady folder("KEY_Q = Q\n");
    const std::string quit = "-\nKEY_ESCAPE\n";
    std::string filler;
    // Four million lines of "-\n" come to 8,000,000 bytes of filler.
    for (int line = 0; line < 4'000'000; ++line) filler += "-\n";
    const auto run = [&folder](const std::string& script) {
        folder.writeFile("script.txt", script);
        testsupport::ChildProcess demo({TAVREL_DEMO_PATH, "script.txt", "--timedemo"},
                                       folder.path());
        const testsupport::ToolRun ran = testsupport::finishTool(demo);
        // Pairs the run's result with the child's peak memory, so each call unpacks into a
        // structured binding.
        return std::make_pair(ran, demo.peakMemoryKiB());
    };
    const auto [brief, briefKiB] = run(quit);
    ASSERT_EQ(brief.status, 0) << brief.err;
    const auto [long_, longKiB] = run(quit + filler);
    ASSERT_EQ(long_.status, 0) << long_.err;
    // Only the first two lines are ever played, so the filler is read and checked but never
    // reaches the game.
    EXPECT_EQ(long_.out.substr(0, 9), "frames 2,") << "the game quits at its second frame";
    // Kept whole, these 8 MB of script took some 370 MB; the margin leaves room for
    // the sanitizers' quarantine of freed memory, which grows with the run's length.
    EXPECT_LT(longKiB, briefKiB + 32 * 1024)
        << "peak " << longKiB << " KiB against " << briefKiB << " KiB for a short script";

    const auto [faulty, ignoredKiB] = run(quit + filler + "KEY_NOPE\n");
    EXPECT_EQ(faulty.status, 2);
    // The bad key comes after two quit lines and four million filler lines: 2 + 4,000,000 + 1 =
    // 4,000,003.
    EXPECT_EQ(faulty.err, "tavrel-demo: script line 4000003: unknown key name 'KEY_NOPE'\n");
}

}  // namespace
