// The tavrel program in a real window on a real X server (Xvfb under the test
// command, and a 3840x2160 one of the test's own for the enlarged window):
// what a player sees, checked against the same frames rendered headless by the
// demo runner, and how the program ends.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_files.hpp"
#include "app/watch.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/large_screen.hpp"
#include "tests/window/x_display.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::ExitStatus;
using testsupport::GameFolder;
using testsupport::TempFolder;
using windowtest::Screenshot;

// Sanitizer builds on a loaded machine start slowly; these bound waits, they
// time nothing.
constexpr auto windowLimit = 60s;
constexpr auto frameLimit = 10s;
constexpr auto exitLimit = 10s;

const std::string startFailureReport = "GraphicsStartError: DXライブラリの初期化に失敗\n";
const std::string noDisplayReport = startFailureReport + "no display: DISPLAY is not set\n";

std::string displayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

// In sanitizer builds the game would otherwise end with status 23 on leaks
// that SDL's libraries keep until exit; the list names libraries only.
std::string leakOptions() {
    const char* given = std::getenv("LSAN_OPTIONS");
    std::string options = given != nullptr && given[0] != '\0' ? std::string(given) + ":" : "";
    return options + "suppressions=" TAVREL_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

// configHome stands for the player's configuration folder, so the key map or
// settings of the person running the tests never reach the game.
ChildProcess::EnvironmentChanges gameEnvironment(const std::string& display,
                                                 const fs::path& configHome) {
    return {{"DISPLAY", display},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"XDG_CONFIG_HOME", configHome.string()},
            {"LSAN_OPTIONS", leakOptions()}};
}

// Where the built program looks for an installed data folder.
fs::path installedDataFolderOfBuild() {
    return (fs::canonical(TAVREL_BINARY).parent_path() / "../share/games/tavrel")
        .lexically_normal();
}

std::string dataFolderErrorReport(const std::vector<fs::path>& lookedIn) {
    std::string report =
        "DataFolderError: no folder holds data/ and config/keymap.txt; looked in: ";
    for (std::size_t i = 0; i < lookedIn.size(); ++i)
        report += (i > 0 ? ", " : "") + lookedIn[i].string();
    return report + "\n";
}

struct Area {
    int x, y, width, height;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The parts of a fresh game that follow its unpredictable seed.
const Area streamRow{25, 5, 255, 30};
const Area seedText{200, 430, 100, 20};
const Area scoreText{80, 430, 120, 20};
const Area wholeWindow{0, 0, 300, 450};
// The seed screen's headline and cancel hint, above the number field.
const Area seedPrompt{0, 215, 300, 43};

// Where the window shows the canvas: its top left corner and factor.
struct View {
    int left = 0;
    int top = 0;
    int scale = 1;
};

Screenshot loadPicture(const fs::path& file) {
    Screenshot picture;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return picture;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return picture;
    picture.width = converted->w;
    picture.height = converted->h;
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < converted->w; ++x) picture.pixels.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(converted);
    return picture;
}

// The canvas has 16-bit colour; SDL widens it to 24 bits one way for the
// window and another for a saved picture (0xFF or 0xFE for full green), so
// pixels are compared at the canvas's own depth.
bool sameCanvasColour(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0xF8FCF8) == 0; }

// Empty when the window, of the given size, shows the expected canvas as
// `view` places it: inside `within` (canvas pixels, outside the ignored areas)
// every window pixel of a canvas pixel's square has its colour, and
// everything around the picture is black.
std::string differences(const Screenshot& expected, const Screenshot& seen, const View& view,
                        int windowWidth, int windowHeight, const Area& within,
                        const std::vector<Area>& ignored) {
    if (seen.width != windowWidth || seen.height != windowHeight) {
        std::ostringstream text;
        text << "size " << seen.width << "x" << seen.height << ", expected " << windowWidth << "x"
             << windowHeight;
        return text.str();
    }
    const Area picture{view.left, view.top, expected.width * view.scale,
                       expected.height * view.scale};
    int count = 0;
    std::ostringstream first;
    auto differs = [&](int x, int y, std::uint32_t wanted) {
        if (count++ == 0) {
            first << "first at (" << x << ", " << y << "): 0x" << std::hex << seen.at(x, y)
                  << " instead of 0x" << wanted << std::dec;
        }
    };
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            if (!picture.contains(x, y)) {
                if (seen.at(x, y) != 0) differs(x, y, 0);
                continue;
            }
            const int canvasX = (x - view.left) / view.scale;
            const int canvasY = (y - view.top) / view.scale;
            if (!within.contains(canvasX, canvasY)) continue;
            bool skip = false;
            for (const Area& area : ignored) skip = skip || area.contains(canvasX, canvasY);
            if (skip || sameCanvasColour(expected.at(canvasX, canvasY), seen.at(x, y))) continue;
            differs(x, y, expected.at(canvasX, canvasY));
        }
    }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ, " + first.str();
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (display_.empty()) GTEST_SKIP() << "no DISPLAY: the test command starts Xvfb for these";
        x_ = std::make_unique<windowtest::XDisplay>(display_);
        ASSERT_TRUE(x_->connected()) << "cannot reach the X server at " << display_;
        folder_.copyRepositoryFiles();
        firstFrame_ = headlessFrame("shot first.png\n", "first.png");
    }

    void launch(const std::vector<std::string>& arguments = {}) {
        launchIn(folder_.path(), arguments);
    }

    void launchIn(const fs::path& folder, const std::vector<std::string>& arguments = {},
                  const std::string& program = TAVREL_BINARY) {
        std::vector<std::string> command{program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        game_ = std::make_unique<ChildProcess>(command, folder,
                                               gameEnvironment(display_, configHome_.path()));
    }

    // The player's own settings.txt.
    void writeSettings(const std::string& text) { configHome_.write("tavrel/settings.txt", text); }

    // Starts the game and waits until its window shows the first frame, as the
    // demo runner draws it headless, at the factor expected. No key counts in
    // the first frame, so keys are pressed only after it.
    void startGame(const std::vector<std::string>& arguments = {}, int scale = 1) {
        startGameIn(folder_.path(), arguments, scale);
    }

    void startGameIn(const fs::path& folder, const std::vector<std::string>& arguments = {},
                     int scale = 1, const std::string& program = TAVREL_BINARY) {
        expectWindow(300 * scale, 450 * scale);
        launchIn(folder, arguments, program);
        ASSERT_NO_FATAL_FAILURE(waitForWindow());
        // The stream and the seed follow the run's own seed; the rest must match.
        ASSERT_TRUE(showsEventually(firstFrame_, wholeWindow, {streamRow, seedText}));
    }

    void waitForWindow() {
        window_ = 0;
        const auto deadline = std::chrono::steady_clock::now() + windowLimit;
        while (std::chrono::steady_clock::now() < deadline && game_->running()) {
            if (auto window = x_->windowOfProcess(game_->pid())) {
                window_ = *window;
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_NE(window_, 0u) << "no window appeared; standard error: " << game_->standardError();
    }

    // The frame that the demo runner saved as `shotName` while playing `script`.
    Screenshot headlessFrame(const std::string& script, const std::string& shotName,
                             const testsupport::DemoRunOptions& options = {}) {
        return headlessFrame(script, shotName, folder_, options);
    }

    Screenshot headlessFrame(const std::string& script, const std::string& shotName,
                             const GameFolder& folder,
                             const testsupport::DemoRunOptions& options = {}) {
        const testsupport::DemoResult run = testsupport::runDemoScript(folder, script, options);
        EXPECT_EQ(run.status, 0) << run.err;
        const Screenshot frame = loadPicture(folder.path() / shotName);
        EXPECT_EQ(frame.width, 300) << "no headless frame " << shotName;
        return frame;
    }

    // What the window must look like from now on: its inside size, and the
    // canvas at the largest whole factor that fits, centred.
    void expectWindow(int width, int height) {
        windowWidth_ = width;
        windowHeight_ = height;
        const int scale = std::max(1, std::min(width / 300, height / 450));
        view_ = View{(width - 300 * scale) / 2, (height - 450 * scale) / 2, scale};
    }

    ::testing::AssertionResult sizeBecomes(int width, int height) {
        std::pair<int, int> seen;
        const auto deadline = std::chrono::steady_clock::now() + frameLimit;
        while (std::chrono::steady_clock::now() < deadline && game_->running()) {
            seen = x_->size(window_);
            if (seen == std::make_pair(width, height)) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure()
               << "the window stayed " << seen.first << "x" << seen.second << ", not " << width
               << "x" << height << "; the game's standard error: " << game_->standardError();
    }

    // Escape, then status 0 with exactly this on standard error.
    void quitAndExpect(const std::string& standardError) {
        press({"Escape"});
        const std::optional<ExitStatus> status = game_->waitFor(exitLimit);
        ASSERT_TRUE(status.has_value()) << "the game did not end";
        EXPECT_EQ(status->code, 0);
        EXPECT_EQ(game_->standardError(), standardError);
    }

    ::testing::AssertionResult showsEventually(const Screenshot& expected, const Area& within,
                                               const std::vector<Area>& ignored = {},
                                               std::chrono::milliseconds limit = frameLimit) {
        std::string last = "nothing captured";
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!game_->running()) {
                return ::testing::AssertionFailure()
                       << "the game ended; the last capture: " << last
                       << "; its standard error: " << game_->standardError();
            }
            if (auto seen = x_->capture(window_)) {
                last = differences(expected, *seen, view_, windowWidth_, windowHeight_, within,
                                   ignored);
                if (last.empty()) return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure()
               << "the window never showed the expected frame: " << last
               << "; the game's standard error: " << game_->standardError();
    }

    // A key pressed and let go at once: the game's next keyboard snapshot
    // shows a key that went down since the last one, however short the press.
    void tap(const std::string& key) { runXdotool({"keydown", key, "keyup", key}); }

    // Taps each key, and before the next waits until the window shows that
    // the game took it, so that each key comes in a snapshot of its own: two
    // in one would reach the game in the key map's order, not the player's.
    void press(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            const std::optional<Screenshot> before = x_->capture(window_);
            ASSERT_TRUE(before.has_value()) << "cannot capture the window before " << key;
            ASSERT_NO_FATAL_FAILURE(tap(key));
            ASSERT_TRUE(changesFrom(*before)) << "after " << key;
        }
    }

    // Whether the window comes to show something else than `before`, or the
    // game ends: frames change only when the game takes a key or the pointer.
    ::testing::AssertionResult changesFrom(const Screenshot& before) {
        const auto deadline = std::chrono::steady_clock::now() + frameLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!game_->running()) return ::testing::AssertionSuccess();
            const std::optional<Screenshot> seen = x_->capture(window_);
            if (seen && (seen->width != before.width || seen->height != before.height ||
                         seen->pixels != before.pixels)) {
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(20ms);
        }
        return ::testing::AssertionFailure()
               << "the window never changed; the game's standard error: " << game_->standardError();
    }

    // Alt+Enter, with Enter held until the window has the size it toggles to:
    // the snapshots the game takes meanwhile must keep Enter from the key map.
    void pressAltEnter(int width, int height) {
        ASSERT_NO_FATAL_FAILURE(runXdotool({"keydown", "Alt_L", "keydown", "Return"}));
        const ::testing::AssertionResult resized = sizeBecomes(width, height);
        ASSERT_NO_FATAL_FAILURE(runXdotool({"keyup", "Return", "keyup", "Alt_L"}));
        ASSERT_TRUE(resized);
    }

    void runXdotool(const std::vector<std::string>& arguments) {
        ASSERT_TRUE(x_->giveKeyboardTo(window_));
        std::vector<std::string> command{"env", "DISPLAY=" + display_, "xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const testsupport::CommandResult result = testsupport::runCommand(command, 20s);
        ASSERT_TRUE(result.status.exited && result.status.code == 0)
            << "xdotool failed or is missing";
    }

    void expectQuitCleanly() {
        const std::optional<ExitStatus> status = game_->waitFor(exitLimit);
        ASSERT_TRUE(status.has_value()) << "the game did not end";
        EXPECT_TRUE(status->exited) << "killed by signal " << status->code;
        EXPECT_EQ(status->code, 0);
        EXPECT_EQ(game_->standardError(), "");
    }

    // Starts the game in the folder, which must show the error's box at once
    // and wait for the player to read it, then end with status 1 and the report.
    void expectFatalErrorBox(const std::string& title, const std::string& report) {
        expectFatalErrorBox(title, report, folder_.path());
    }

    void expectFatalErrorBox(const std::string& title, const std::string& report,
                             const fs::path& folder) {
        launchIn(folder);
        std::optional<unsigned long> box;
        const auto deadline = std::chrono::steady_clock::now() + windowLimit;
        while (!box && std::chrono::steady_clock::now() < deadline && game_->running()) {
            box = x_->windowTitled(title);
            if (!box) std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(box.has_value())
            << "no message box; standard error: " << game_->standardError();
        window_ = *box;
        EXPECT_TRUE(game_->running()) << "the program must wait for the player to read the box";
        // The box reads each key event, however short the press.
        ASSERT_NO_FATAL_FAILURE(tap("Return"));
        const std::optional<ExitStatus> status = game_->waitFor(exitLimit);
        ASSERT_TRUE(status.has_value()) << "the box did not close";
        EXPECT_EQ(status->code, 1);
        EXPECT_EQ(game_->standardError(), report);
    }

    std::string display_ = displayName();
    GameFolder folder_;
    TempFolder configHome_;
    Screenshot firstFrame_;
    std::unique_ptr<windowtest::XDisplay> x_;
    std::unique_ptr<ChildProcess> game_;
    unsigned long window_ = 0;
    int windowWidth_ = 300;
    int windowHeight_ = 450;
    View view_;
};

TEST_F(RealWindow, OpensItsTitledWindowAndDrawsTheBoard) {
    ASSERT_NO_FATAL_FAILURE(startGame());  // which waits for the board's first frame
    EXPECT_EQ(x_->title(window_), "tavrel");
    EXPECT_EQ(x_->size(window_), std::make_pair(300, 450));
}

TEST_F(RealWindow, QuitsWithStatusZero) {
    const Screenshot seedScreen =
        headlessFrame("-\nKEY_N\nshot seed.png\ninput 1000000\n", "seed.png");
    struct Row {
        const char* how;
        std::function<void()> quit;
    };
    const std::vector<Row> rows = {
        {"Escape", [this] { press({"Escape"}); }},
        {"the Q binding", [this] { press({"q"}); }},
        {"closing the window", [this] { ASSERT_TRUE(x_->askToClose(window_)); }},
        {"closing the window during the seed entry",
         [&] {
             press({"n"});
             ASSERT_TRUE(showsEventually(seedScreen, seedPrompt));
             ASSERT_TRUE(x_->askToClose(window_));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_NO_FATAL_FAILURE(row.quit());
        expectQuitCleanly();
    }
}

TEST_F(RealWindow, TypedSeedRestartsTheGameWithThatSeed) {
    const Screenshot seedScreen =
        headlessFrame("-\nKEY_N\nshot seed.png\ninput 1000000\n", "seed.png");
    const Screenshot restarted =
        headlessFrame("-\nKEY_N\ninput 42\n-\nshot restarted.png\n", "restarted.png");
    ASSERT_NO_FATAL_FAILURE(startGame());
    press({"n"});
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt));
    // Keypad and digit row both type; Backspace takes the 9 back.
    press({"KP_4", "9", "BackSpace", "2", "Return"});
    // Stream, status line ("[42]") and welcome block: the whole frame.
    EXPECT_TRUE(showsEventually(restarted, wholeWindow));
    EXPECT_TRUE(game_->running());
}

// A press far quicker than a frame, between two of the game's keyboard
// snapshots, still counts, once: each feeds exactly one tile.
TEST_F(RealWindow, AKeyPressedAndLetGoBetweenTwoFramesStillCounts) {
    std::string keys = "-\nKEY_N\ninput 1\n-\n";
    const Screenshot seedScreen =
        headlessFrame("-\nKEY_N\nshot seed.png\ninput 1000000\n", "seed.png");
    ASSERT_NO_FATAL_FAILURE(startGame());
    press({"n"});
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt));
    press({"1", "Return"});
    for (int feeds = 1; feeds <= 3; ++feeds) {
        SCOPED_TRACE("feed " + std::to_string(feeds));
        keys += "KEY_NUMPAD2\n-\n";
        const Screenshot fed = headlessFrame(keys + "shot fed.png\n", "fed.png");
        tap("KP_2");
        ASSERT_TRUE(showsEventually(fed, wholeWindow));
    }
    press({"Escape"});
    expectQuitCleanly();
}

TEST_F(RealWindow, HintShowsOnTheBoardAndGoesWithTheNextMove) {
    const std::string seedOne = "-\nKEY_N\ninput 1\n-\n";
    const Screenshot seedScreen =
        headlessFrame("-\nKEY_N\nshot seed.png\ninput 1000000\n", "seed.png");
    const Screenshot fresh = headlessFrame(seedOne + "shot fresh.png\n", "fresh.png");
    const Screenshot hinted = headlessFrame(seedOne + "KEY_S\nshot hinted.png\n", "hinted.png");
    const Screenshot fed =
        headlessFrame(seedOne + "KEY_S\n-\nKEY_NUMPAD2\nshot fed.png\n", "fed.png");
    const Screenshot hintedAgain =
        headlessFrame(seedOne + "KEY_S\n-\nKEY_NUMPAD2\n-\nKEY_ADD\nshot again.png\n", "again.png");
    ASSERT_NO_FATAL_FAILURE(startGame());
    press({"n"});
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt));
    press({"1", "Return"});
    ASSERT_TRUE(showsEventually(fresh, wholeWindow));
    // S asks; the only move of a fresh game is the feed, and the hint names it.
    press({"s"});
    EXPECT_TRUE(showsEventually(hinted, wholeWindow));
    press({"KP_2"});
    EXPECT_TRUE(showsEventually(fed, wholeWindow));
    // Keypad + asks too, now for the second move.
    press({"KP_Add"});
    EXPECT_TRUE(showsEventually(hintedAgain, wholeWindow));
    press({"Escape"});
    expectQuitCleanly();
}

TEST_F(RealWindow, PlayWatchesALineToTheCongratulations) {
    std::ifstream fixture(TAVREL_SOURCE_DIR "/tests/view/fixtures/winning_line_seed1.txt");
    std::string seedOneLine;
    std::getline(fixture, seedOneLine);
    std::string error;
    const std::optional<std::string> solverLine = lineToWatch(7, std::nullopt, -1, &error);
    ASSERT_TRUE(solverLine.has_value()) << error;
    struct Row {
        const char* what;
        std::uint32_t seed;
        std::string line;
        std::vector<std::string> arguments;
    };
    // A whole game is some 4,000 moves: watched at 1000 a second, a few seconds.
    const Row rows[] = {
        {"a line given", 1, seedOneLine, {"--play", "1", seedOneLine, "--speed", "1000"}},
        {"the solver's line", 7, *solverLine, {"--play", "7", "--speed", "1000"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::DemoRunOptions watching;
        watching.entry = [&] {
            LineWatcher watcher(row.seed, row.line, 1000);
            runEntryRoutine(watcher);
        };
        std::string script;
        for (std::size_t frame = 0; frame <= row.line.size() / 50 + 2; ++frame) script += "-\n";
        const Screenshot end = headlessFrame(script + "shot end.png\n", "end.png", watching);
        launch(row.arguments);
        ASSERT_NO_FATAL_FAILURE(waitForWindow());
        // The congratulations over the final board, the score and the seed.
        EXPECT_TRUE(showsEventually(end, wholeWindow, {}, 60s));
        press({"Escape"});
        expectQuitCleanly();
    }
}

TEST_F(RealWindow, EscapeInTheSeedEntryCancelsWithoutQuitting) {
    const Screenshot seedScreen =
        headlessFrame("-\nKEY_N\nshot seed.png\ninput 1000000\n", "seed.png");
    const Screenshot cancelled =
        headlessFrame("-\nKEY_N\ninput 1000000\n-\nshot cancelled.png\n", "cancelled.png");
    const Screenshot fed =
        headlessFrame("-\nKEY_N\ninput 1000000\n-\nKEY_NUMPAD2\n-\nshot fed.png\n", "fed.png");
    ASSERT_NO_FATAL_FAILURE(startGame());
    press({"n"});
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt));
    press({"Escape"});
    // Back on the board, the welcome block gone, the run's own seed kept.
    EXPECT_TRUE(showsEventually(cancelled, wholeWindow, {streamRow, seedText}));
    // A game that still plays answers a feed with "Score:5".
    press({"KP_2"});
    EXPECT_TRUE(showsEventually(fed, scoreText));
    ASSERT_TRUE(game_->running()) << "the Escape that cancelled the entry also quit the game";
    press({"Escape"});
    expectQuitCleanly();
}

TEST_F(RealWindow, FatalErrorShowsItsMessageBox) {
    const TempFolder withoutGameFiles;
    const fs::path emptyFolder = fs::canonical(withoutGameFiles.path());
    struct Row {
        const char* caption;
        fs::path folder;
        std::string report;
    };
    const std::vector<Row> rows = {
        {"PictureLoadError", folder_.path(),
         "PictureLoadError: StackImageの読み込みに失敗\n"
         "data/StackImage.png: No such file or directory\n"},
        {"DataFolderError", emptyFolder,
         dataFolderErrorReport({emptyFolder, installedDataFolderOfBuild()})},
    };
    folder_.removeFile("data/StackImage.png");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        expectFatalErrorBox(row.caption, row.report, row.folder);
    }
}

// The box belongs to the game: a signal that ends the game closes its box, and
// none is left behind even when the game is killed outright.
TEST_F(RealWindow, TheFatalErrorBoxEndsWithTheGame) {
    folder_.removeFile("data/StackImage.png");
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        launch();
        std::optional<unsigned long> box;
        const auto deadline = std::chrono::steady_clock::now() + windowLimit;
        while (!box && std::chrono::steady_clock::now() < deadline && game_->running()) {
            box = x_->windowTitled("PictureLoadError");
            if (!box) std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(box.has_value())
            << "no message box; standard error: " << game_->standardError();
        ASSERT_EQ(::kill(game_->pid(), signal), 0);
        const std::optional<ExitStatus> status = game_->waitFor(exitLimit);
        EXPECT_TRUE(status.has_value()) << "the game went on past the signal";
        bool gone = false;
        const auto closeBy = std::chrono::steady_clock::now() + exitLimit;
        while (!gone && std::chrono::steady_clock::now() < closeBy) {
            gone = !x_->windowTitled("PictureLoadError").has_value();
            if (!gone) std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(gone) << "the box outlived the game";
        // Whatever the outcome, nothing of this run stays for the next.
        ::kill(-game_->pid(), SIGKILL);
        game_.reset();
    }
}

// Files that once blocked the start or ate memory: a FIFO key map is the key
// map error at once, and case pictures that are a FIFO, a device and a folder
// are drawn as failed handles while play goes on, each named on standard error.
TEST_F(RealWindow, HostileFilesNeitherBlockNorStopTheGame) {
    const auto replace = [this](const char* file) {
        folder_.removeFile(file);
        return (folder_.path() / file).string();
    };
    ASSERT_EQ(mkfifo(replace("data/StackCase.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", replace("data/RegisterCase.png"));
    std::filesystem::create_directory(replace("data/StreamCase.png"));
    firstFrame_ = headlessFrame("shot without-cases.png\n", "without-cases.png");
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(quitAndExpect(
        "tavrel: data/StackCase.png: not a regular file; played without this case\n"
        "tavrel: data/RegisterCase.png: not a regular file; played without this case\n"
        "tavrel: data/StreamCase.png: Is a directory; played without this case\n"));

    ASSERT_EQ(mkfifo(replace("config/keymap.txt").c_str(), 0600), 0);
    // The game names the key map it read by its whole path.
    expectFatalErrorBox("KeyMapFileError", "KeyMapFileError: Cannot open file `" +
                                               (folder_.path() / "config/keymap.txt").string() +
                                               "' in mode `rb' (not a regular file)\n");
}

TEST_F(RealWindow, PathsReportsItsErrorWithoutABox) {
    const TempFolder withoutGameFiles;
    const fs::path emptyFolder = fs::canonical(withoutGameFiles.path());
    launchIn(emptyFolder, {"--paths"});
    // A box would wait for the player.
    const std::optional<ExitStatus> status = game_->waitFor(exitLimit);
    ASSERT_TRUE(status.has_value()) << "--paths waited, with a box open or not";
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(game_->standardError(),
              dataFolderErrorReport({emptyFolder, installedDataFolderOfBuild()}));
}

TEST_F(RealWindow, ThePlayersOwnKeyMapWinsOverTheShippedOne) {
    // Only X quits; the shipped map's Q binding is not read. The feed shows
    // that the game took the keys pressed before it.
    const std::string ownKeyMap = "KEY_X = Q\nKEY_NUMPAD2 = 2\n";
    configHome_.write("tavrel/keymap.txt", ownKeyMap);
    GameFolder readingOwnMap;
    readingOwnMap.copyRepositoryFiles();
    readingOwnMap.writeKeymap(ownKeyMap);
    // Its welcome block says "2 Keys Loaded", and from which folder.
    const char* home = std::getenv("HOME");
    const std::string shown =
        ownKeyMapShown(GameFiles{folder_.path(), configHome_.path() / "tavrel/keymap.txt"},
                       home != nullptr ? std::optional<fs::path>(home) : std::nullopt);
    ASSERT_NE(shown, "");
    testsupport::DemoRunOptions withNotes;
    withNotes.entry = [&] { runEntryRoutine({shown, ""}); };
    firstFrame_ = headlessFrame("shot first.png\n", "first.png", readingOwnMap, withNotes);
    const Screenshot fed =
        headlessFrame("-\nKEY_NUMPAD2\n-\nshot fed.png\n", "fed.png", readingOwnMap, withNotes);

    ASSERT_NO_FATAL_FAILURE(startGame());
    // A Q binding would quit before the feed shows, even with both keys in
    // one snapshot.
    ASSERT_NO_FATAL_FAILURE(tap("q"));
    ASSERT_NO_FATAL_FAILURE(press({"KP_2"}));
    ASSERT_TRUE(showsEventually(fed, scoreText)) << "the shipped key map was read";
    ASSERT_TRUE(game_->running());
    press({"x"});
    expectQuitCleanly();
}

TEST_F(RealWindow, AutoScaleIsOneOnThe1024x768Screen) {
    // Two thirds of 768 holds one 450-pixel canvas, not two.
    ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "auto"}));
    EXPECT_EQ(x_->size(window_), std::make_pair(300, 450));
}

// The enlarged window on a 3840x2160 screen with a window manager, as on a 4K desktop.
class LargeScreenWindow : public RealWindow {
protected:
    void SetUp() override {
        ASSERT_FALSE(screen_.display().empty()) << screen_.failure();
        display_ = screen_.display();
        RealWindow::SetUp();
    }
    // The game and the test's own connection go before their server does.
    void TearDown() override {
        game_.reset();
        x_.reset();
    }

    windowtest::LargeScreen screen_;
};

TEST_F(LargeScreenWindow, ScaleTwoShowsEachCanvasPixelAsASharpTwoByTwoSquare) {
    // startGame compares every window pixel with its canvas pixel.
    ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "2"}, 2));
    EXPECT_EQ(x_->size(window_), std::make_pair(600, 900));
}

TEST_F(LargeScreenWindow, TheCommandLineWinsOverTheSettingsFileThenAutoFitsTheScreen) {
    const std::string settingsFile = (configHome_.path() / "tavrel/settings.txt").string();
    struct Row {
        std::vector<std::string> arguments;
        std::optional<std::string> settings;
        int scale;
        std::string standardError;
        std::string welcomeNote = "";  // what the welcome block says of the settings
    };
    const std::string tooLarge =
        "tavrel: scale 8 makes a 2400x3600 window, larger than the 3840x2160 the screen has "
        "for windows; the scale is 4\n";
    const std::vector<Row> rows = {
        {{}, std::nullopt, 4, ""},
        {{"--scale", "auto"}, "scale = 2\n", 4, ""},
        {{}, "# sharp and smaller\nscale = 2\n", 2, ""},
        {{"--scale", "1"}, "scale = 2\n", 1, ""},
        // A bad line costs only itself, and the welcome block says why.
        {{},
         "scale = 3\nscale = 12\n",
         3,
         "tavrel: " + settingsFile +
             " line 2: scale takes 1 to 8 or auto, not '12'; the line is skipped\n",
         "Line(2) scale 1-8 or auto"},
        {{},
         "fullscreen = yes\nscale = 2\n",
         2,
         "tavrel: " + settingsFile + " line 1: unknown setting 'fullscreen'; the line is skipped\n",
         "Line(1) no such setting"},
        // Too large a factor from either place gives way to the largest that fits.
        {{"--scale", "8"}, std::nullopt, 4, tooLarge},
        {{}, "scale = 8\n", 4, tooLarge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments) + " " +
                     row.settings.value_or("(no settings file)"));
        fs::remove(configHome_.path() / "tavrel/settings.txt");
        if (row.settings) writeSettings(*row.settings);
        testsupport::DemoRunOptions withNote;
        withNote.entry = [&] { runEntryRoutine({"", row.welcomeNote}); };
        firstFrame_ = headlessFrame("shot first.png\n", "first.png", withNote);
        ASSERT_NO_FATAL_FAILURE(startGame(row.arguments, row.scale));
        ASSERT_NO_FATAL_FAILURE(quitAndExpect(row.standardError));
    }
}

TEST_F(LargeScreenWindow, ResizingKeepsAWholeFactorCentredOnBlack) {
    ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "1"}));
    for (const auto& [width, height] :
         {std::pair{700, 1000}, {650, 500}, {1250, 1820}, {300, 450}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(x_->resize(window_, width, height));
        expectWindow(width, height);
        EXPECT_TRUE(showsEventually(firstFrame_, wholeWindow, {streamRow, seedText}));
    }
}

TEST_F(LargeScreenWindow, AltEnterTogglesFullscreenOnTheBoardAndInEveryScreen) {
    const std::string keymap = testsupport::slurp(folder_.path() / "config/keymap.txt");
    // Enter alone would quit: Alt+Enter must never reach the key map.
    folder_.writeKeymap("KEY_RETURN = Q\n" + keymap);
    firstFrame_ = headlessFrame("shot first.png\n", "first.png");
    const Screenshot help = headlessFrame("-\nKEY_H\nshot help.png\n", "help.png");
    const Screenshot tutorial = headlessFrame("-\nKEY_T\nshot tutorial.png\n", "tutorial.png");
    const Screenshot seedScreen =
        headlessFrame("-\nKEY_N\nshot seed.png\ninput 1000000\n", "seed.png");
    const Screenshot restarted =
        headlessFrame("-\nKEY_N\ninput 42\n-\nshot restarted.png\n", "restarted.png");
    const std::vector<Area> runOwn{streamRow, seedText};
    auto toggleTo = [this](int width, int height) {
        pressAltEnter(width, height);
        expectWindow(width, height);
    };

    ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "2"}, 2));
    ASSERT_NO_FATAL_FAILURE(toggleTo(3840, 2160));
    ASSERT_TRUE(showsEventually(firstFrame_, wholeWindow, runOwn)) << "the board, fullscreen";
    press({"h"});
    ASSERT_TRUE(showsEventually(help, wholeWindow, runOwn)) << "help, fullscreen";
    ASSERT_NO_FATAL_FAILURE(toggleTo(600, 900));
    ASSERT_TRUE(showsEventually(help, wholeWindow, runOwn)) << "help, back in the window";
    press({"KP_5", "t"});
    ASSERT_TRUE(showsEventually(tutorial, wholeWindow, runOwn)) << "the tutorial";
    ASSERT_NO_FATAL_FAILURE(toggleTo(3840, 2160));
    ASSERT_TRUE(showsEventually(tutorial, wholeWindow, runOwn)) << "the tutorial, fullscreen";
    press({"Escape", "n"});
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt)) << "the seed entry, fullscreen";
    ASSERT_NO_FATAL_FAILURE(toggleTo(600, 900));
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt))
        << "the seed entry, still open, back in the window";
    press({"4", "2", "Return"});
    ASSERT_TRUE(showsEventually(restarted, wholeWindow)) << "the game of seed 42";
    ASSERT_NO_FATAL_FAILURE(toggleTo(3840, 2160));
    EXPECT_TRUE(showsEventually(restarted, wholeWindow)) << "the game of seed 42, fullscreen";
    ASSERT_TRUE(game_->running()) << "an Alt+Enter reached the Enter binding";
    press({"Escape"});
    expectQuitCleanly();
}

TEST_F(LargeScreenWindow, TheSeedEntryWorksAtTripleSize) {
    const Screenshot seedScreen =
        headlessFrame("-\nKEY_N\nshot seed.png\ninput 1000000\n", "seed.png");
    const Screenshot cancelled =
        headlessFrame("-\nKEY_N\ninput 1000000\n-\nshot cancelled.png\n", "cancelled.png");
    const Screenshot restarted =
        headlessFrame("-\nKEY_N\ninput 42\n-\nshot restarted.png\n", "restarted.png");
    ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "3"}, 3));
    press({"n"});
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt));
    press({"Escape"});
    ASSERT_TRUE(showsEventually(cancelled, wholeWindow, {streamRow, seedText}));
    press({"n"});
    ASSERT_TRUE(showsEventually(seedScreen, seedPrompt));
    press({"KP_4", "9", "BackSpace", "2", "Return"});
    EXPECT_TRUE(showsEventually(restarted, wholeWindow));
    press({"Escape"});
    expectQuitCleanly();
}

// The mouse reaches the game in the game's own pixels, whatever the factor:
// a click on the stream feeds, a drag from the stack to register 1 pops there.
TEST_F(LargeScreenWindow, TheMouseMovesTilesAtTripleSize) {
    const std::string seed42 = "-\nKEY_N\ninput 42\n-\n";
    const Screenshot fed = headlessFrame(seed42 + "KEY_NUMPAD2\n-\nshot fed.png\n", "fed.png");
    const Screenshot moved =
        headlessFrame(seed42 + "KEY_NUMPAD2\n-\nKEY_NUMPAD6\n-\nshot moved.png\n", "moved.png");
    ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "3", "--seed", "42"}, 3));
    const auto moveTo = [&](int x, int y, std::vector<std::string> then) {
        std::vector<std::string> steps{"mousemove", "--window", std::to_string(window_),
                                       std::to_string(view_.left + x * view_.scale + 1),
                                       std::to_string(view_.top + y * view_.scale + 1)};
        steps.insert(steps.end(), then.begin(), then.end());
        runXdotool(steps);
    };
    // A click quicker than a frame still counts.
    ASSERT_NO_FATAL_FAILURE(moveTo(40, 20, {"mousedown", "1", "mouseup", "1"}));
    ASSERT_TRUE(showsEventually(fed, wholeWindow)) << "the click on the stream";
    // Pressed on the stack and held away from it, the tile follows the pointer.
    const std::optional<Screenshot> before = x_->capture(window_);
    ASSERT_TRUE(before.has_value());
    ASSERT_NO_FATAL_FAILURE(moveTo(40, 300, {"mousedown", "1"}));
    ASSERT_NO_FATAL_FAILURE(moveTo(220, 355, {}));
    ASSERT_TRUE(changesFrom(*before)) << "the drag from the stack";
    ASSERT_NO_FATAL_FAILURE(runXdotool({"mouseup", "1"}));
    EXPECT_TRUE(showsEventually(moved, wholeWindow));
    press({"Escape"});
    expectQuitCleanly();
}

// The screens players have most, each with a window manager: auto leaves air
// around the framed window, and a factor too large for the screen gives way
// to the largest that fits, with a word on standard error.
TEST_F(RealWindow, EachCommonScreenGetsAWindowThatFitsIt) {
    struct Row {
        int width, height;
        int autoScale;
        int fittingScale;  // for --scale 8
    };
    const Row rows[] = {{1366, 768, 1, 1}, {1920, 1080, 2, 2}, {3840, 2160, 4, 4}};
    for (const Row& row : rows) {
        const std::string screenSize = std::to_string(row.width) + "x" + std::to_string(row.height);
        SCOPED_TRACE(screenSize);
        windowtest::LargeScreen screen(row.width, row.height);
        ASSERT_FALSE(screen.display().empty()) << screen.failure();
        display_ = screen.display();
        x_ = std::make_unique<windowtest::XDisplay>(display_);
        ASSERT_NO_FATAL_FAILURE(startGame({}, row.autoScale));
        ASSERT_NO_FATAL_FAILURE(quitAndExpect(""));
        ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "8"}, row.fittingScale));
        ASSERT_NO_FATAL_FAILURE(
            quitAndExpect("tavrel: scale 8 makes a 2400x3600 window, larger than the " +
                          screenSize + " the screen has for windows; the scale is " +
                          std::to_string(row.fittingScale) + "\n"));
        game_.reset();
        x_.reset();
    }
}

// With no window manager to hold it to its largest size, a window stretched
// far past any screen is taken back before it is drawn: its surface would
// cost memory by the area (1 GB at 16000x16000).
TEST_F(RealWindow, AWindowStretchedPastItsLargestSizeIsTakenBack) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(x_->resize(window_, 16000, 16000));
    // Factor 8's window: the screen is smaller.
    EXPECT_TRUE(sizeBecomes(2400, 3600));
    // Back within the screen, where it can be seen whole, it draws as ever.
    ASSERT_TRUE(x_->resize(window_, 600, 600));
    expectWindow(600, 600);
    EXPECT_TRUE(showsEventually(firstFrame_, wholeWindow, {streamRow, seedText}));
    press({"Escape"});
    expectQuitCleanly();
}

// With a window manager, the window's largest size is the manager's limit too.
TEST_F(LargeScreenWindow, TheWindowManagerKeepsTheWindowWithinItsLargestSize) {
    ASSERT_NO_FATAL_FAILURE(startGame({"--scale", "1"}));
    ASSERT_TRUE(x_->resize(window_, 16000, 16000));
    // The whole screen's width, factor 8's height.
    EXPECT_TRUE(sizeBecomes(3840, 3600));
    ASSERT_TRUE(x_->askToClose(window_));
    expectQuitCleanly();
}

// As a player starts an installed game from a menu: from `/`, with only the
// install tree (cmake --install into a fresh prefix before this test) to find
// its pictures and key map in, and no key map of the player's own.
TEST_F(RealWindow, InstalledGameStartsFromTheRootFolderAndDrawsTheBoard) {
    ASSERT_TRUE(fs::is_regular_file(TAVREL_INSTALLED_BINARY))
        << "not installed: " << TAVREL_INSTALLED_BINARY;
    ASSERT_NO_FATAL_FAILURE(startGameIn("/", {}, 1, TAVREL_INSTALLED_BINARY));
    EXPECT_EQ(x_->title(window_), "tavrel");
    press({"Escape"});
    expectQuitCleanly();
}

// Needs no X server: the display is taken away on purpose.
TEST(NoDisplay, StartFailsWithStatusOneAndTheReport) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    const TempFolder configHome;
    ChildProcess game({TAVREL_BINARY}, folder.path(), gameEnvironment("", configHome.path()));
    const std::optional<ExitStatus> status = game.waitFor(exitLimit);
    ASSERT_TRUE(status.has_value()) << "the program kept running without a display";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(game.standardError(), noDisplayReport);
}

// A display that cannot be reached: the window fails, and so does the box;
// both say why in the display's words, and no dialog program is tried.
TEST(NoUsableMessageBox, TheReportSaysWhyTheBoxStayedHidden) {
    const std::string unreachable = "unix:64999";
    if (fs::exists("/tmp/.X11-unix/X64999")) GTEST_SKIP() << "an X server runs at " << unreachable;
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    const TempFolder configHome;
    ChildProcess game({TAVREL_BINARY}, folder.path(),
                      gameEnvironment(unreachable, configHome.path()));
    const std::optional<ExitStatus> status = game.waitFor(exitLimit);
    ASSERT_TRUE(status.has_value()) << "the program kept running";
    EXPECT_EQ(status->code, 1);
    const std::string error = game.standardError();
    const std::string cannotOpen = "cannot open the display " + unreachable + ": ";
    const std::string boxFailure = "tavrel: the error message box could not be shown: ";
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = error.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(error.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u) << error;
    EXPECT_EQ(lines[0] + "\n", startFailureReport);
    EXPECT_TRUE(lines[1].starts_with(cannotOpen)) << lines[1];
    EXPECT_GT(lines[1].size(), cannotOpen.size()) << "SDL's reason is missing";
    EXPECT_EQ(lines[2], boxFailure + lines[1]);
}

// Waits for the game's window on the display and asks it to close, then for
// the game to end; what went wrong, if anything. The test's connection is
// gone before the game ends, so the game is the server's last client.
std::optional<std::string> closeOnceShown(ChildProcess& game, const std::string& display) {
    const auto deadline = std::chrono::steady_clock::now() + windowLimit;
    bool asked = false;
    while (!asked && std::chrono::steady_clock::now() < deadline && game.running()) {
        windowtest::XDisplay connection(display);
        if (connection.connected()) {
            if (const auto window = connection.windowOfProcess(game.pid()))
                asked = connection.askToClose(*window);
        }
        if (!asked) std::this_thread::sleep_for(10ms);
    }
    const std::optional<ExitStatus> status = game.waitFor(exitLimit);
    if (!status) return "the game did not end; standard error: " + game.standardError();
    if (!asked || !status->exited || status->code != 0 || !game.standardError().empty()) {
        return std::string(asked ? "" : "no window; ") + (status->exited ? "status " : "signal ") +
               std::to_string(status->code) + "; standard error: " + game.standardError();
    }
    return std::nullopt;
}

// Whether an X server answers on display `name`'s socket: the file in
// /tmp/.X11-unix, or the abstract one, which a server started in another file
// system (a container or chroot on the same network namespace) takes without
// leaving a file in this /tmp.
struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

SocketAddress displaySocket(const std::string& name, bool abstract) {
    SocketAddress socket;
    socket.address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + name;
    // sun_path[0] == 0 names the abstract socket.
    std::copy(path.begin(), path.end(), socket.address.sun_path + (abstract ? 1 : 0));
    socket.length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size());
    return socket;
}

bool socketAnswers(const std::string& name, bool abstract) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe == -1) return false;
    const SocketAddress address = displaySocket(name, abstract);
    const bool answers =
        connect(probe, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0;
    close(probe);
    return answers;
}

// Whether a live process holds display `name`'s lock. A server that was killed
// leaves its lock and its socket file behind, and the next server on that
// display takes both over; a lock not yet written counts as held.
bool lockHeld(const std::string& name) {
    std::ifstream lock("/tmp/.X" + name + "-lock");
    if (!lock.is_open()) return false;
    long pid = 0;
    if (!(lock >> pid) || pid <= 0) return true;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A display number that no X server holds now.
std::string unusedDisplay() {
    for (int number = 100; number < 200; ++number) {
        const std::string name = std::to_string(number);
        if (!lockHeld(name) && !socketAnswers(name, false) && !socketAnswers(name, true))
            return ":" + name;
    }
    return {};
}

// Display `name`'s abstract socket, which Xlib tries before the socket file,
// held by the test: each connection it takes is dropped at once, as by a
// server that is resetting.
class RefusingSocket {
public:
    explicit RefusingSocket(const std::string& name)
        : socket_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const SocketAddress address = displaySocket(name, true);
        if (socket_ != -1 && (bind(socket_, reinterpret_cast<const sockaddr*>(&address.address),
                                   address.length) != 0 ||
                              listen(socket_, 4) != 0)) {
            stop();
        }
    }
    ~RefusingSocket() { stop(); }
    RefusingSocket(const RefusingSocket&) = delete;
    RefusingSocket& operator=(const RefusingSocket&) = delete;

    bool listening() const { return socket_ != -1; }

    // Whether `game` connected, before it ended or the limit passed.
    bool refuseOne(ChildProcess& game) {
        const auto deadline = std::chrono::steady_clock::now() + windowLimit;
        while (std::chrono::steady_clock::now() < deadline && game.running()) {
            pollfd waiting{socket_, POLLIN, 0};
            if (poll(&waiting, 1, 20) != 1) continue;
            const int connection = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection == -1) continue;
            ucred peer{};
            socklen_t length = sizeof peer;
            const bool fromGame =
                getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
                peer.pid == game.pid();
            close(connection);
            // Others are tests looking for a free display.
            if (fromGame) return true;
        }
        return false;
    }

    // From now on the abstract socket refuses, and Xlib goes on to the file.
    void stop() {
        if (socket_ != -1) close(socket_);
        socket_ = -1;
    }

private:
    int socket_;
};

// A display that is named but accepts no connection yet, as one resetting or
// starting: the game waits for it a moment instead of failing its start.
TEST(RefusingDisplay, AServerThatAcceptsOnlyAMomentAfterTheStartStillGetsTheWindow) {
    const std::string display = unusedDisplay();
    ASSERT_FALSE(display.empty()) << "no free display number";
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    const TempFolder configHome;
    const TempFolder serverFolder;
    RefusingSocket refusing(display.substr(1));
    ASSERT_TRUE(refusing.listening()) << "cannot hold the abstract socket of " << display;
    // The server listens on the socket file only, and writes its display
    // number once it accepts clients.
    ChildProcess server({"Xvfb", display, "-displayfd", "1", "-screen", "0", "1024x768x24",
                         "-nolisten", "tcp", "-nolisten", "local"},
                        serverFolder.path(), {});
    const auto deadline = std::chrono::steady_clock::now() + windowLimit;
    while (server.running() && !server.standardOutput().ends_with('\n') &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(server.running() && server.standardOutput().ends_with('\n'))
        << "Xvfb did not start: " << server.standardError();
    ChildProcess game({TAVREL_BINARY}, folder.path(), gameEnvironment(display, configHome.path()));
    // The game's first two tries are turned away; the next find the server.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (refusing.refuseOne(game)) continue;
        const std::optional<ExitStatus> status = game.waitFor(0ms);
        FAIL() << "no try " << attempt << "; the game "
               << (!status          ? std::string("runs on")
                   : status->exited ? "ended with status " + std::to_string(status->code)
                                    : "was killed by signal " + std::to_string(status->code))
               << "; standard error: " << game.standardError();
    }
    refusing.stop();
    const std::optional<std::string> failure = closeOnceShown(game, display);
    EXPECT_FALSE(failure.has_value()) << *failure;
}

// A player, or a script, starting the game again and again, each start right
// after the last game ended, on an X server with no other client: such a
// server resets as each game leaves it and refuses connections for a moment.
// Every start must still open the window, and every game end cleanly.
TEST(RepeatedStarts, EveryOneOfTwoHundredStartsInARowOpensTheWindow) {
    const windowtest::LargeScreen screen(1024, 768, /*windowManager=*/false);
    ASSERT_FALSE(screen.display().empty()) << screen.failure();
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    const TempFolder configHome;
    constexpr int starts = 200;
    std::string failures;
    int failed = 0;
    for (int start = 1; start <= starts; ++start) {
        ChildProcess game({TAVREL_BINARY}, folder.path(),
                          gameEnvironment(screen.display(), configHome.path()));
        if (const auto failure = closeOnceShown(game, screen.display())) {
            failures += "start " + std::to_string(start) + ": " + *failure + "\n";
            ++failed;
        }
    }
    EXPECT_EQ(failed, 0) << failures;
}

// `tavrel --paths` from a checkout, from elsewhere with --data-dir, and with
// the player's own key map; no display, no window.
TEST(Paths, PrintsTheDataFolderAndTheKeyMapInUse) {
    GameFolder game;
    game.writeKeymap("KEY_Q = Q\n");
    const fs::path gameFolder = fs::canonical(game.path());
    const TempFolder elsewhereFolder;
    const fs::path elsewhere = fs::canonical(elsewhereFolder.path());
    const TempFolder noOwnKeyMap;
    const TempFolder ownKeyMap;
    ownKeyMap.write("tavrel/keymap.txt", "KEY_X = Q\n");
    const fs::path ownKeyMapFile = fs::canonical(ownKeyMap.path()) / "tavrel/keymap.txt";
    struct Row {
        const char* how;
        std::vector<std::string> command;
        fs::path runIn;
        fs::path configHome;
        fs::path keyMap;
    };
    const std::vector<Row> rows = {
        {"from the checkout",
         {TAVREL_BINARY, "--paths"},
         gameFolder,
         noOwnKeyMap.path(),
         gameFolder / "config/keymap.txt"},
        {"--data-dir DIR from elsewhere",
         {TAVREL_BINARY, "--paths", "--data-dir", gameFolder.string()},
         elsewhere,
         noOwnKeyMap.path(),
         gameFolder / "config/keymap.txt"},
        {"relative --data-dir",
         {TAVREL_BINARY, "--data-dir", fs::relative(gameFolder, elsewhere).string(), "--paths"},
         elsewhere,
         noOwnKeyMap.path(),
         gameFolder / "config/keymap.txt"},
        {"the player's key map",
         {TAVREL_BINARY, "--paths"},
         gameFolder,
         fs::canonical(ownKeyMap.path()),
         ownKeyMapFile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        ChildProcess paths(row.command, row.runIn, gameEnvironment("", row.configHome));
        const std::optional<ExitStatus> status = paths.waitFor(exitLimit);
        ASSERT_TRUE(status.has_value()) << "--paths kept running";
        EXPECT_EQ(status->code, 0) << paths.standardError();
        EXPECT_EQ(paths.standardOutput(), "data folder: " + gameFolder.string() +
                                              "\nkey map: " + row.keyMap.string() + "\n");
        EXPECT_EQ(paths.standardError(), "");
    }
}

TEST(NoDisplay, NoDataFolderIsAClearErrorNamingTheFoldersLookedIn) {
    const TempFolder emptyFolder;
    const fs::path empty = fs::canonical(emptyFolder.path());
    const TempFolder configHome;
    struct Row {
        const char* how;
        std::vector<std::string> command;
        std::vector<fs::path> lookedIn;
    };
    const std::vector<Row> rows = {
        {"neither here nor installed", {TAVREL_BINARY}, {empty, installedDataFolderOfBuild()}},
        {"--paths too", {TAVREL_BINARY, "--paths"}, {empty, installedDataFolderOfBuild()}},
        {"--data-dir without the files", {TAVREL_BINARY, "--data-dir", "./"}, {empty}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        ChildProcess game(row.command, empty, gameEnvironment("", configHome.path()));
        const std::optional<ExitStatus> status = game.waitFor(exitLimit);
        ASSERT_TRUE(status.has_value()) << "the program kept running";
        EXPECT_EQ(status->code, 1);
        EXPECT_EQ(game.standardError(), dataFolderErrorReport(row.lookedIn));
        EXPECT_EQ(game.standardOutput(), "");
    }
}

}  // namespace
