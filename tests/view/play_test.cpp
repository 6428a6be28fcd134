// The board and the screens as a player meets them: the real entry routine on
// the scripted back end, its draw calls compared with golden traces.
// TAVREL_UPDATE_GOLDEN=1 rewrites the golden files from this run instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/example_keymap.hpp"
#include "tests/support/demo_support.hpp"

namespace {

using testsupport::DemoResult;
using testsupport::GameFolder;

// A line of play that clears the game of seed 1, found by a search over the
// moves; a key bound to all of it clears the game in one frame.
std::string winningLineForSeedOne() {
    std::ifstream file(std::filesystem::path(TAVREL_VIEW_FIXTURE_DIR) / "winning_line_seed1.txt");
    std::string line;
    std::getline(file, line);
    return line;
}

// Every golden game first types seed 1, so what follows does not depend on
// the unpredictable seed of the run.
constexpr const char* seedOne = "-\nKEY_N\ninput 1\n-\n";

DemoResult play(const std::string& script, const std::string& keymap = exampleKeymapFile,
                const std::function<void(const GameFolder&)>& prepare = {}) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap(keymap);
    if (prepare) prepare(folder);
    return testsupport::runDemoScript(folder, script);
}

// The frames drawn after the first number entry, the last `kept` of them
// (all when kept is 0), as one list of trace lines.
std::vector<std::string> framesAfterSeed(const DemoResult& run, std::size_t kept) {
    auto entry = std::find_if(run.trace.begin(), run.trace.end(), [](const std::string& line) {
        return line.starts_with("KeyInputNumber");
    });
    auto frames = testsupport::framesOf(std::vector<std::string>(entry, run.trace.end()));
    if (kept != 0 && frames.size() > kept) frames.erase(frames.begin(), frames.end() - kept);
    std::vector<std::string> lines;
    for (const auto& frame : frames) lines.insert(lines.end(), frame.begin(), frame.end());
    return lines;
}

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

void expectGolden(const std::string& name, const std::vector<std::string>& lines) {
    const std::filesystem::path path =
        std::filesystem::path(TAVREL_VIEW_GOLDEN_DIR) / (name + ".trace");
    const char* update = std::getenv("TAVREL_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream file(path, std::ios::trunc);
        for (const std::string& line : lines) file << line << '\n';
        std::cout << "rewrote " << path << '\n';
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path))
        << path << " is missing; run with TAVREL_UPDATE_GOLDEN=1";
    const std::vector<std::string> golden = readLines(path);
    // Report the first line that differs: whole-trace dumps drown it.
    const auto [ours, theirs] =
        std::mismatch(lines.begin(), lines.end(), golden.begin(), golden.end());
    if (ours != lines.end() || theirs != golden.end()) {
        ADD_FAILURE() << name << ": line " << (ours - lines.begin()) + 1
                      << " of the frames differs\n"
                      << "  drawn:  " << (ours != lines.end() ? *ours : "(end)") << "\n"
                      << "  golden: " << (theirs != golden.end() ? *theirs : "(end)");
    }
}

struct GoldenGame {
    const char* name;
    std::string keys;         // after seed 1 was typed
    std::size_t kept;         // frames compared, counted from the end; 0 for all
    bool winningKey = false;  // KEY_W plays the winning line of seed 1
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const GoldenGame& game, std::ostream* out) { *out << game.name; }

std::string times(int count, const std::string& keys) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += keys;
    return repeated;
}

class GoldenGames : public testing::TestWithParam<GoldenGame> {};

TEST_P(GoldenGames, DrawExactlyAsRecorded) {
    const GoldenGame& game = GetParam();
    std::string keymap = exampleKeymapFile;
    if (game.winningKey) {
        const std::string line = winningLineForSeedOne();
        ASSERT_FALSE(line.empty());
        keymap = std::string(exampleKeymapBindings) + "KEY_W = " + line + "\nEND\n";
    }
    const DemoResult run = play(seedOne + game.keys + "close\n", keymap);
    ASSERT_EQ(run.status, 0) << run.err;
    expectGolden(game.name, framesAfterSeed(run, game.kept));
}

const GoldenGame goldenGames[] = {
    // Seed 1, welcome block with the key map notice, score 0.
    {"fresh_game", "-\n", 1},
    // Nine feeds leave the stream head at 9; then two pops into registers 0 and 2.
    {"game_under_way", times(9, "KEY_NUMPAD2\n-\n") + "KEY_NUMPAD9\n-\nKEY_NUMPAD3\n-\n", 1},
    // The letter T does nothing on the help screen; keypad 5 closes it and
    // reaches the game as held, so it merges nothing.
    {"help", "KEY_H\n-\n-\nKEY_T\n-\nKEY_NUMPAD5\nKEY_NUMPAD5\n-\n", 4},
    // Previous does nothing on the title and shows page 1 again on page 1;
    // next on page 11 goes back to the game.
    {"tutorial",
     "KEY_T\n-\nKEY_B\n-\nKEY_NUMPAD6\n-\nKEY_B\n-\nKEY_SPACE\n-\nKEY_NUMPAD4\n-\n" +
         times(11, "KEY_SPACE\n-\n"),
     0},
    // Cancelled with Esc still held: the game does not quit and stays as it
    // was; then seed 777 restarts it fresh.
    {"seed_screen",
     "KEY_NUMPAD2\n-\nKEY_N\ninput 1000000\nKEY_ESCAPE\nKEY_ESCAPE\n-\nKEY_N\ninput 777\n-\n-\n",
     0},
    // Cleared with 2048 in register 0: the congratulations stay while a pop
    // and a feed do nothing, until R brings back the fresh game.
    {"cleared_game", "KEY_W\n-\nKEY_NUMPAD9\n-\nKEY_NUMPAD2\n-\nKEY_R\n-\n", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Play, GoldenGames, testing::ValuesIn(goldenGames),
                         [](const auto& info) { return std::string(info.param.name); });

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(PlayPictures, UnloadableStackPictureEndsTheGameAfterShuttingDown) {
    const struct {
        const char* what;
        std::function<void(const GameFolder&)> spoil;
        std::string reason;
    } rows[] = {
        {"missing", [](const GameFolder& f) { f.removeFile("data/StackImage.png"); },
         "No such file or directory"},
        {"not a PNG",
         [](const GameFolder& f) { f.writeFile("data/StackImage.png", "GIF89a not really"); },
         "not a PNG file"},
        {"too small for its cells",
         [](const GameFolder& f) { f.writePicture("data/StackImage.png", 60, 220, 20); },
         "60x220 pixels, needs 60x240"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const DemoResult run = play("-\nclose\n", exampleKeymapFile, row.spoil);
        const std::string reason = "data/StackImage.png: " + row.reason;
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "PictureLoadError: StackImageの読み込みに失敗\n" + reason + "\n");
        ASSERT_GE(run.trace.size(), 3u);
        EXPECT_EQ(run.trace[run.trace.size() - 3],
                  "LoadDivGraph data/StackImage.png 12 1 12 60 20 0 -> -1");
        EXPECT_EQ(run.trace[run.trace.size() - 2], "GetFailureReason -> \"" + reason + "\"");
        EXPECT_EQ(run.trace.back(), "DxLib_End");
    }
}

TEST(PlayPictures, MissingCasePictureIsDrawnAsAFailedHandleAndPlayGoesOn) {
    const DemoResult run = play("-\nKEY_NUMPAD2\n-\nclose\n", exampleKeymapFile,
                                [](const GameFolder& f) { f.removeFile("data/StackCase.png"); });
    EXPECT_EQ(run.status, 0) << run.err;
    const auto frames = testsupport::framesOf(run.trace);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_TRUE(contains(frames.back(), "DrawGraph 5 40 -1 1"));
    EXPECT_TRUE(contains(frames.back(), "DrawString 80 430 \"Score:5\" 0xFFFFFF 0x000000"));
}

TEST(PlayPictures, MissingTutorialPageStopsTheGameAtStart) {
    const char* pages[] = {"Tutor_Reg1.png", "Tutor_Strm2.png", "Tutor_Seed2.png"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        const std::string path = std::string("data/Tutorial/") + page;
        const DemoResult run =
            play("-\nclose\n", exampleKeymapFile, [&](const GameFolder& f) { f.removeFile(path); });
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("PictureLoadError: チュートリアル画像の読み込みに失敗"),
                  std::string::npos)
            << run.err;
        // The pages before it were loaded, the ones after it never tried.
        std::vector<std::string> tried;
        for (const std::string& line : run.trace) {
            if (line.starts_with("LoadGraph data/Tutorial/")) tried.push_back(line);
        }
        ASSERT_FALSE(tried.empty());
        EXPECT_EQ(tried.back(), "LoadGraph " + path + " 0 -> -1");
        for (std::size_t i = 0; i + 1 < tried.size(); ++i)
            EXPECT_EQ(tried[i].find("-> -1"), std::string::npos) << tried[i];
        EXPECT_EQ(run.trace.back(), "DxLib_End");
        EXPECT_EQ(testsupport::countLines(run.trace, "ClearDrawScreen"), 0);
    }
}

TEST(PlayWelcome, KeyMapNoticeStandsUnderItsHeading) {
    const struct {
        const char* what;
        const char* keymap;
        const char* notice;  // empty: its line stays blank
    } rows[] = {
        {"example map", exampleKeymapFile.c_str(), "14 Keys Loaded"},
        {"line 4 without =", "KEY_H = H\n\n; keypad\nKEY_NUMPAD4 4\nKEY_Q = Q\n",
         "Error in Line(4)"},
        {"comments only", "; nothing bound yet\n// still nothing\n", ""},
        {"empty file", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const DemoResult run = play("-\nclose\n", row.keymap);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto frames = testsupport::framesOf(run.trace);
        ASSERT_FALSE(frames.empty());
        const auto& frame = frames.front();
        auto welcome = std::find(frame.begin(), frame.end(),
                                 "DrawString 80 40 \"Welcome Tavrel\" 0x00FF80 0x000000");
        ASSERT_NE(welcome, frame.end());
        std::vector<std::string> expected{
            "DrawString 80 40 \"Welcome Tavrel\" 0x00FF80 0x000000",
            "DrawString 100 60 \"[H] Help (Commands)\" 0xFFFFFF 0x000000",
            "DrawString 100 80 \"[T] Tutorial\" 0xFFFFFF 0x000000",
            "DrawString 80 120 \"KeyConfig:\" 0xAAFFAA 0x000000",
        };
        if (*row.notice != '\0') {
            expected.push_back(std::string("DrawString 100 140 \"") + row.notice +
                               "\" 0xFFFFFF 0x000000");
        }
        expected.push_back("DrawString 100 260 \"[Q],[ESC] Quit\" 0xBBBBBB 0x000000");
        EXPECT_EQ(std::vector<std::string>(
                      welcome,
                      welcome + std::min<std::ptrdiff_t>(expected.size(), frame.end() - welcome)),
                  expected);
    }
}

// The snapshots a screen took, in order, from the frame it drew.
std::vector<std::string> snapshotsIn(const std::vector<std::string>& frame) {
    std::vector<std::string> held;
    for (const std::string& line : frame) {
        if (line.starts_with("GetHitKeyStateAll -> ")) held.push_back(line.substr(21));
    }
    return held;
}

std::vector<std::string> frameWith(const DemoResult& run, const std::string& line) {
    for (const auto& frame : testsupport::framesOf(run.trace)) {
        if (contains(frame, line)) return frame;
    }
    return {};
}

TEST(PlayScreens, KeyHeldWhileAScreenOpensDoesNotCloseIt) {
    const struct {
        const char* command;
        const char* headline;
    } rows[] = {
        {"H", "DrawString 80 40 \"Help (Commands)\" 0x80FF80 0x000000"},
        {"T", "DrawString 80 40 \"Tutorial\" 0x0080FF 0x000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        const std::string keymap = std::string("KEY_SPACE = ") + row.command + "\n";
        const DemoResult run =
            play("-\nKEY_SPACE\nKEY_SPACE\nKEY_SPACE\n-\nKEY_ESCAPE\n-\nclose\n", keymap);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto screen = frameWith(run, row.headline);
        // The main loop's own snapshot opened the screen; Space still held is no push.
        EXPECT_EQ(snapshotsIn(screen),
                  (std::vector<std::string>{"KEY_SPACE", "KEY_SPACE", "-", "KEY_ESCAPE"}));
        EXPECT_EQ(testsupport::countLines(run.trace, row.headline), 1);
    }
}

TEST(PlayScreens, ClosingTheWindowOnAScreenEndsTheGame) {
    for (const char* key : {"KEY_H", "KEY_T"}) {
        SCOPED_TRACE(key);
        const DemoResult run = play(std::string("-\n") + key + "\n-\nclose\n");
        EXPECT_EQ(run.status, 0) << run.err;
        const auto frames = testsupport::framesOf(run.trace);
        ASSERT_EQ(frames.size(), 3u) << "two game frames and the screen's";
        // The screen returns without a wait; the main loop then ends the game.
        const std::vector<std::string> tail(frames.back().end() - 4, frames.back().end());
        EXPECT_EQ(tail, (std::vector<std::string>{"GetHitKeyStateAll -> -", "ProcessMessage -> -1",
                                                  "ProcessMessage -> -1", "DxLib_End"}));
    }
}

}  // namespace
