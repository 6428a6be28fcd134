// The real entry routine and frame loop, played headless: start order, every
// way out, and how pushed keys become commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/entry.hpp"
#include "tests/support/demo_support.hpp"

namespace {

using testsupport::countLines;
using testsupport::DemoResult;
using testsupport::framesOf;
using testsupport::GameFolder;
using testsupport::runDemoScript;

// Plays the game's real entry routine headless through runDemoScript and inspects the trace of
// library calls it leaves, one line per call, with a result after "->". play builds a fresh
// GameFolder with fixture pictures and a key map, may alter it, and runs one script. framesOf
// splits the trace into frames that begin at ClearDrawScreen, and lastLines and countLines let
// table rows compare tails and call counts. The cases cover the start order, every way the routine
// ends, the order bindings and command characters run in, the welcome block, and starting from a
// given seed.
DemoResult play(const std::string& keymap, const std::string& script,
                const std::function<void(const GameFolder&)>& prepare = {}) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap(keymap);
    if (prepare) prepare(folder);
    return runDemoScript(folder, script);
}

// Returns the last count lines, or the whole trace when it is shorter; with count 0 or an empty
// trace the result is empty, so a row with no expected tail still compares equal.
std::vector<std::string> lastLines(const std::vector<std::string>& trace, std::size_t count) {
    const std::size_t from = trace.size() > count ? trace.size() - count : 0;
    // Iterator arithmetic takes the signed difference type, hence the cast from size_t.
    return {trace.begin() + static_cast<std::ptrdiff_t>(from), trace.end()};
}

// True when at least one prefix starts the line; an empty prefix list gives false.
bool startsWithAny(const std::string& line, std::initializer_list<const char*> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* prefix) { return line.starts_with(prefix); });
}

TEST(EntryRoutine, StartsTheLibraryThenReadsEveryFileThenRunsFrames) {
    const DemoResult run = play("KEY_NUMPAD2 = 2\n", "-\n-\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Window setup comes before initialisation, and the trace records DxLib_Init returning 0.
    const std::vector<std::string> start = {"SetGraphMode 300 450 16 60", "ChangeWindowMode 1",
                                            "SetWindowText \"tavrel\"", "DxLib_Init -> 0"};
    ASSERT_GT(run.trace.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(run.trace.begin(), run.trace.begin() + 4), start);

    // Every picture is loaded (and its size looked at) between the start and
    // the first frame, none later.
    const auto firstClear = std::find(run.trace.begin(), run.trace.end(), "ClearDrawScreen");
    // If the trace had no ClearDrawScreen, firstClear would be end() and this loop would check
    // every line after the start.
    for (auto line = run.trace.begin() + 4; line != firstClear; ++line) {
        EXPECT_TRUE(
            startsWithAny(*line, {"LoadGraph ", "LoadDivGraph ", "DeleteGraph ", "GetGraphSize "}))
            << *line;
    }
    for (auto line = firstClear; line != run.trace.end(); ++line) {
        EXPECT_FALSE(startsWithAny(*line, {"LoadGraph ", "LoadDivGraph "})) << *line;
    }

    // Each "-" script line is one snapshot with no key held, so two lines give two frames.
    const auto frames = framesOf(run.trace);
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& frame : frames) {
        // The game draws the whole screen and only draws, between the clear and the snapshot.
        ASSERT_GE(frame.size(), 4u);
        EXPECT_EQ(frame.front(), "ClearDrawScreen");
        const auto snapshot = std::find(frame.begin(), frame.end(), "GetHitKeyStateAll -> -");
        ASSERT_NE(snapshot, frame.end());
        for (auto line = frame.begin() + 1; line != snapshot; ++line) {
            EXPECT_TRUE(startsWithAny(*line, {"DrawGraph ", "DrawString "})) << *line;
        }
        EXPECT_NE(
            std::find(frame.begin(), snapshot, "DrawString 80 430 \"Score:0\" 0xFFFFFF 0x000000"),
            snapshot);
    }
    // A frame that goes on processes messages and then waits before the next clear. In the last
    // frame the script has no more lines and ProcessMessage returns -1. The library is then shut
    // down without the wait.
    EXPECT_EQ(lastLines(frames[0], 3),
              (std::vector<std::string>{"GetHitKeyStateAll -> -", "ProcessMessage -> 0",
                                        "WaitTimer 50"}));
    EXPECT_EQ(
        lastLines(frames[1], 3),
        (std::vector<std::string>{"GetHitKeyStateAll -> -", "ProcessMessage -> -1", "DxLib_End"}));
}

// One way the routine can end. prepare may change the folder before the run. status and err are
// the expected exit status and standard error. endCalls and snapshots count the DxLib_End and
// GetHitKeyStateAll lines, and tail is the trace's last lines.
struct WayOutRow {
    const char* what;
    const char* keymap;
    const char* script;
    std::function<void(const GameFolder&)> prepare;
    int status;
    const char* err;
    int endCalls;
    int snapshots;
    std::vector<std::string> tail;
};

TEST(EntryRoutine, EndsEveryWayWithTheRightStatusAndOneShutDown) {
    // Makes a prepare step that deletes one file, so a row starts from a folder without it.
    const auto removing = [](const char* file) {
        return [file](const GameFolder& folder) { folder.removeFile(file); };
    };
    // A keyed quit ends right after its snapshot with no ProcessMessage, while closing the window
    // ends through ProcessMessage returning -1. Escape held from the first frame is no push, so
    // that run ends only when the script does. Picture failures end with one shut-down and no
    // frame, and a failed DxLib_Init ends with none. The key map is opened only after the last
    // picture, Tutor_Seed2.png.
    const WayOutRow rows[] = {
        {"Escape quits at once, and a binding of Escape never runs",
         "KEY_ESCAPE = N\n",
         "-\nKEY_ESCAPE\n-\n",
         {},
         0,
         "",
         1,
         2,
         {"GetHitKeyStateAll -> KEY_ESCAPE", "DxLib_End"}},
        {"Escape held since the start is no push",
         "KEY_Q = Q\n",
         "KEY_ESCAPE\nKEY_ESCAPE\n",
         {},
         0,
         "",
         1,
         2,
         {"GetHitKeyStateAll -> KEY_ESCAPE", "ProcessMessage -> -1", "DxLib_End"}},
        {"Q quits at once, without messages or wait",
         "KEY_Q = Q\n",
         "-\nKEY_Q\n-\n",
         {},
         0,
         "",
         1,
         2,
         {"GetHitKeyStateAll -> KEY_Q", "DxLib_End"}},
        {"7 then Q pushes and quits at once",
         "KEY_A = 7Q\n",
         "-\nKEY_A\n-\n",
         {},
         0,
         "",
         1,
         2,
         {"GetHitKeyStateAll -> KEY_A", "DxLib_End"}},
        {"closing the window",
         "KEY_Q = Q\n",
         "-\nclose\n-\n-\n",
         {},
         0,
         "",
         1,
         2,
         {"GetHitKeyStateAll -> -", "ProcessMessage -> -1", "DxLib_End"}},
        {"closing the window lets the frame's commands run first",
         "KEY_N = N\n",
         "-\nclose\nKEY_N\ninput 7\n",
         {},
         0,
         "",
         1,
         3,
         {"KeyInputNumber 80 260 999999 0 1 -> 7", "GetHitKeyStateAll -> -", "ProcessMessage -> -1",
          "DxLib_End"}},
        {"the library cannot start: no shut-down",
         "KEY_Q = Q\n",
         "init-fails\n-\n",
         {},
         1,
         "GraphicsStartError: DXライブラリの初期化に失敗\ninit-fails in the script\n",
         0,
         0,
         {"DxLib_Init -> -1", "GetFailureReason -> \"init-fails in the script\""}},
        {"missing stack picture",
         "KEY_Q = Q\n",
         "-\n",
         removing("data/StackImage.png"),
         1,
         "PictureLoadError: StackImageの読み込みに失敗\n"
         "data/StackImage.png: No such file or directory\n",
         1,
         0,
         {"LoadDivGraph data/StackImage.png 12 1 12 60 20 0 -> -1",
          "GetFailureReason -> \"data/StackImage.png: No such file or directory\"", "DxLib_End"}},
        {"missing tutorial page",
         "KEY_Q = Q\n",
         "-\n",
         removing("data/Tutorial/Tutor_Strm1.png"),
         1,
         "PictureLoadError: チュートリアル画像の読み込みに失敗\n"
         "data/Tutorial/Tutor_Strm1.png: No such file or directory\n",
         1,
         0,
         {"LoadGraph data/Tutorial/Tutor_Strm1.png 0 -> -1",
          "GetFailureReason -> \"data/Tutorial/Tutor_Strm1.png: No such file or directory\"",
          "DxLib_End"}},
        {"missing key map",
         "",
         "-\n",
         removing("config/keymap.txt"),
         1,
         "KeyMapFileError: Cannot open file `config/keymap.txt' in mode `rb' (No such file or "
         "directory)\n",
         1,
         0,
         {"LoadGraph data/Tutorial/Tutor_Seed2.png 0 -> data/Tutorial/Tutor_Seed2.png",
          "GetGraphSize data/Tutorial/Tutor_Seed2.png -> 300 450", "DxLib_End"}},
        {"failed seed entry",
         "KEY_N = N\n",
         "-\nKEY_N\ninput -1\n-\n",
         {},
         1,
         "SeedEntryError: シード値の取得に失敗\n",
         1,
         3,
         {"KeyInputNumber 80 260 999999 0 1 -> -1", "GetHitKeyStateAll -> -", "DxLib_End"}},
    };
    // Each row gets a fresh folder from play, so a file removed for one row never affects the
    // next.
    for (const WayOutRow& row : rows) {
        SCOPED_TRACE(row.what);
        const DemoResult run = play(row.keymap, row.script, row.prepare);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(countLines(run.trace, "DxLib_End"), row.endCalls);
        // The snapshot count is the number of frames that ran; 0 means the game ended before its
        // first frame.
        EXPECT_EQ(countLines(run.trace, "GetHitKeyStateAll"), row.snapshots);
        EXPECT_EQ(lastLines(run.trace, row.tail.size()), row.tail);
    }
}

// quitsAtOnce is true when the line before DxLib_End is a snapshot, meaning a command ended the
// game inside that frame with no ProcessMessage. seedEntries counts KeyInputNumber calls.
struct ScanRow {
    const char* what;
    const char* keymap;
    const char* script;
    bool quitsAtOnce;
    int seedEntries;
    const char* finalScore;  // the last frame's score text; nullptr when no frame follows
};

// A script line too many or too few for what the commands do fails the run
// with status 2, so each row's script also says which screens opened.
TEST(EntryRoutine, ScansTheBindingsByTheCommandTable) {
    // Bindings run in key-map order, not by key name: with KEY_B = Q listed first, the quit comes
    // before KEY_A's N can open anything. The characters of one text run left to right: "29" ends
    // at Score:3 but "92" at Score:5, because a pop coming first finds no tile. An answer of
    // 1000000, one above the entry's 999999 limit, is a cancelled entry, and the score stays at 0.
    const ScanRow rows[] = {
        // index order
        {"index 0 quits before index 1 opens the seed screen", "KEY_B = Q\nKEY_A = N\n",
         "-\nKEY_A KEY_B\n-\n", true, 0, nullptr},
        {"index 0 opens the seed screen and index 1 never quits", "KEY_A = N\nKEY_B = Q\n",
         "-\nKEY_A KEY_B\ninput 1000000\n-\n", false, 1, "Score:0"},
        {"two pushed keys: feed at index 0, then pop", "KEY_A = 2\nKEY_B = 9\n",
         "-\nKEY_A KEY_B\n-\n", false, 0, "Score:3"},
        {"two pushed keys: pop at index 0 finds no tile, then feed", "KEY_B = 9\nKEY_A = 2\n",
         "-\nKEY_A KEY_B\n-\n", false, 0, "Score:5"},
        // one key, several bindings
        {"two bindings of one key both run", "KEY_A = 2\nKEY_A = 9\n", "-\nKEY_A\n-\n", false, 0,
         "Score:3"},
        {"the second binding of a key quits", "KEY_A = 8\nKEY_A = Q\n", "-\nKEY_A\n-\n", true, 0,
         nullptr},
        // characters of one command text, first to last
        {"2 then 9", "KEY_A = 29\n", "-\nKEY_A\n-\n", false, 0, "Score:3"},
        {"9 then 2", "KEY_A = 92\n", "-\nKEY_A\n-\n", false, 0, "Score:5"},
        {"2 then 5 feeds, and the merge finds no pair", "KEY_A = 25\n", "-\nKEY_A\n-\n", false, 0,
         "Score:5"},
        {"2 then 5 with two equal registers: the feed is refused and the merge runs",
         // Seed 1 rolls 139 and 124 first: a stream that starts 4, 4.
         "KEY_N = N\nKEY_A = 2\nKEY_B = 96\nKEY_C = 25\n",
         "-\nKEY_N\ninput 1\n-\nKEY_A\n-\nKEY_A\n-\nKEY_B\n-\nKEY_C\n-\n", false, 1, "Score:10"},
        {"8 and unknown bytes do nothing and end nothing", "KEY_A = 8x=2\n", "-\nKEY_A\n-\n", false,
         0, "Score:5"},
        {"lower-case letters are no commands", "KEY_A = 2\nKEY_B = rnq\n",
         "-\nKEY_A\n-\nKEY_B\n-\n", false, 0, "Score:5"},
        // commands that end the scan
        {"R restarts and skips the rest of its text", "KEY_A = 2\nKEY_B = RN\n",
         "-\nKEY_A\n-\nKEY_B\n-\n", false, 0, "Score:0"},
        {"R then 7: later bindings are not looked at", "KEY_A = 2\nKEY_B = R7\nKEY_B = Q\n",
         "-\nKEY_A\n-\nKEY_B\n-\n", false, 0, "Score:0"},
        {"a cancelled seed entry ends the scan", "KEY_A = N2\nKEY_A = 2\n",
         "-\nKEY_A\ninput 1000000\n-\n", false, 1, "Score:0"},
        {"help ends the scan; Escape closes it without quitting", "KEY_A = H2\n",
         "-\nKEY_A\n-\nKEY_ESCAPE\n-\n", false, 0, "Score:0"},
        // pushes
        {"a held key fires once", "KEY_A = 2\n", "-\nKEY_A\nKEY_A\nKEY_A\n-\n", false, 0,
         "Score:5"},
        {"released and pushed again, it fires again", "KEY_A = 2\n", "-\nKEY_A\n-\nKEY_A\n-\n",
         false, 0, "Score:10"},
        {"the first frame sees no push", "KEY_A = 2\n", "KEY_A\n-\n", false, 0, "Score:0"},
        {"a held key fires once, also for the seed screen", "KEY_A = N\n",
         "-\nKEY_A\ninput 1000000\nKEY_A\nKEY_A\n-\n", false, 1, "Score:0"},
    };
    for (const ScanRow& row : rows) {
        SCOPED_TRACE(row.what);
        const DemoResult run = play(row.keymap, row.script);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_GE(run.trace.size(), 2u);
        // The second-last line is the one just before DxLib_End. A snapshot there means a command
        // quit inside the frame; a run that played on to the script's end has ProcessMessage
        // there.
        const std::string& beforeEnd = run.trace[run.trace.size() - 2];
        EXPECT_EQ(beforeEnd.starts_with("GetHitKeyStateAll"), row.quitsAtOnce) << beforeEnd;
        EXPECT_EQ(countLines(run.trace, "KeyInputNumber"), row.seedEntries);
        if (row.finalScore != nullptr) {
            const std::string scoreLine =
                "DrawString 80 430 \"" + std::string(row.finalScore) + "\" 0xFFFFFF 0x000000";
            // Only the last frame is searched, after every push has taken effect.
            const auto lastFrame = framesOf(run.trace).back();
            EXPECT_NE(std::find(lastFrame.begin(), lastFrame.end(), scoreLine), lastFrame.end());
        }
    }
}

// The welcome block tells the player what only standard error told before:
// whose key map is read, and a settings file that went unused.
TEST(EntryRoutine, TheWelcomeBlockNamesTheOwnKeyMapAndASettingsProblem) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_NUMPAD2 = 2\n");
    testsupport::DemoRunOptions options;
    // options.entry replaces the default entry call, so the routine receives a key-map folder text
    // and a settings message to show in the welcome block.
    options.entry = [] { runEntryRoutine({"~/.config/tavrel", "Line(2) no such setting"}); };
    const DemoResult run = runDemoScript(folder, "-\nKEY_NUMPAD2\n-\n", options);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto frames = framesOf(run.trace);
    ASSERT_EQ(frames.size(), 3u);
    const std::vector<std::string> notes = {
        "DrawString 100 160 \"from ~/.config/tavrel\" 0xFFFFFF 0x000000",
        "DrawString 80 180 \"Settings:\" 0xAAFFAA 0x000000",
        "DrawString 100 200 \"Line(2) no such setting\" 0xFFFFFF 0x000000",
    };
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        // With the rest of the welcome block, until the first move.
        for (const std::string& note : notes) {
            // The count is compared with the bool frame < 2: each note appears once in the two
            // frames before the NUMPAD2 feed takes effect, and not at all in the third.
            EXPECT_EQ(std::count(frames[frame].begin(), frames[frame].end(), note), frame < 2)
                << note;
        }
    }
}

// The welcome block states the goal and the four moves with their keys in the
// rows it leaves free; a hint asked before the first move takes the row of
// the last line of moves, and every added line goes with the first move.
TEST(EntryRoutine, TheWelcomeBlockStatesTheGoalAndTheMoves) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_NUMPAD2 = 2\nKEY_S = S\n");
    const DemoResult run = runDemoScript(folder, "-\nKEY_S\n-\nKEY_NUMPAD2\n-\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto frames = framesOf(run.trace);
    ASSERT_EQ(frames.size(), 5u);
    const std::string goal = "DrawString 100 100 \"Goal: make a 2048 tile\" 0xFFFFFF 0x000000";
    const std::string feedAndMerge =
        "DrawString 100 220 \"[2]Feed [5]Merge [S]Hint\" 0xFFFFFF 0x000000";
    const std::string popAndPush =
        "DrawString 100 240 \"[9/6/3]Pop [7/4/1]Push\" 0xFFFFFF 0x000000";
    // True only when the line is drawn exactly once in that frame, so a duplicate draw fails too.
    const auto shows = [&](std::size_t frame, const std::string& line) {
        return std::count(frames[frame].begin(), frames[frame].end(), line) == 1;
    };
    // Any text in the row of the moves' second line that begins with "Hint: " counts, whatever the
    // hint says.
    const auto hinted = [&](std::size_t frame) {
        return std::any_of(frames[frame].begin(), frames[frame].end(), [](const std::string& line) {
            return line.starts_with("DrawString 100 240 \"Hint: ");
        });
    };
    // frames: the start, S pushed, the hint shown, the feed pushed, after it
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        // The feed is pushed at the snapshot of frame index 3, so that frame still draws the
        // welcome block and index 4 does not.
        const bool welcome = frame < 4;
        EXPECT_EQ(shows(frame, goal), welcome);
        EXPECT_EQ(shows(frame, feedAndMerge), welcome);
        // The hint is asked at index 1 and drawn from index 2. While it shows, the Pop and Push
        // line is left out, because both use the same row.
        EXPECT_EQ(hinted(frame), frame == 2 || frame == 3);
        EXPECT_EQ(shows(frame, popAndPush), welcome && !hinted(frame));
    }
}

// --seed N: the first frame already shows the board that typing N in gives.
TEST(EntryRoutine, AFirstSeedStartsTheGameAsTypingItInWould) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_N = N\n");
    // The typed route: N opens the seed screen, 4321 is answered, and one more frame draws the
    // resulting board.
    const DemoResult typed = runDemoScript(folder, "-\nKEY_N\ninput 4321\n-\n-\n");
    ASSERT_EQ(typed.status, 0) << typed.err;
    testsupport::DemoRunOptions options;
    // The given route passes 4321 straight to the entry routine with no key-map folder text; one
    // frame is enough to compare.
    options.entry = [] { runEntryRoutine({}, 4321); };
    const DemoResult given = runDemoScript(folder, "-\n", options);
    ASSERT_EQ(given.status, 0) << given.err;

    const auto typedFrames = framesOf(typed.trace);
    const auto givenFrames = framesOf(given.trace);
    ASSERT_FALSE(givenFrames.empty());
    const auto& first = givenFrames.front();
    EXPECT_NE(
        std::find(first.begin(), first.end(), "DrawString 200 430 \"[4321]\" 0xFFFFFF 0x000000"),
        first.end());
    // The stream's tiles, the score and the seed: everything the seed decides.
    EXPECT_EQ(first, typedFrames.back());
}

TEST(EntryRoutine, StartsWithTheShippedPicturesAndKeyMap) {
    // missingGameFiles lists the files the game loads that the repository lacks; the list must be
    // empty before copyRepositoryFiles can give a complete folder.
    ASSERT_EQ(testsupport::missingGameFiles(), std::vector<std::string>{})
        << "the repository lacks files the game loads";
    GameFolder folder;
    folder.copyRepositoryFiles();
    const DemoResult run = runDemoScript(folder, "-\n-\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto frame = framesOf(run.trace).front();
    // A clean load shows a line such as "24 Keys Loaded" at 100,140. The size check rejects an
    // empty count, and the digit tests reject anything but a positive decimal without a leading
    // zero, so "0 Keys Loaded" fails.
    const std::string head = "DrawString 100 140 \"";
    const std::string tail = " Keys Loaded\" 0xFFFFFF 0x000000";
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [&](const std::string& line) {
        if (!line.starts_with(head) || !line.ends_with(tail) ||
            line.size() <= head.size() + tail.size())
            return false;
        const std::string count = line.substr(head.size(), line.size() - head.size() - tail.size());
        return count.find_first_not_of("0123456789") == std::string::npos && count[0] != '0';
    })) << "the shipped key map loads without an error line";
    for (const std::string& line : frame) {
        // a case picture that failed to load would be drawn as -1
        EXPECT_FALSE(line.starts_with("DrawGraph") && line.ends_with(" -1 1")) << line;
    }
}

}  // namespace
