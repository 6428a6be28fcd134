// Watching a line: the real frame loop on the scripted back end with the line
// watcher as its driver; pace, pause, the ways out, and the end it reaches,
// checked against the replay of the same line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/watch.hpp"
#include "game/tavrel.hpp"
#include "lib/replay/replay.hpp"
#include "solver/solver.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/input_pipe.hpp"

namespace {

using testsupport::DemoResult;
using testsupport::GameFolder;

struct Watched {
    DemoResult run;
    std::vector<std::vector<std::string>> frames;
};

Watched watch(const GameFolder& folder, std::uint32_t seed, const std::string& line, int speed,
              const std::string& script) {
    testsupport::DemoRunOptions options;
    options.entry = [&] {
        LineWatcher watcher(seed, line, speed);
        runEntryRoutine(watcher);
    };
    Watched watched{testsupport::runDemoScript(folder, script, options), {}};
    watched.frames = testsupport::framesOf(watched.run.trace);
    return watched;
}

Watched watch(std::uint32_t seed, const std::string& line, int speed, const std::string& script) {
    GameFolder folder;
    folder.writeFixturePictures();
    // Bindings that would change the game if the watcher scanned them.
    folder.writeKeymap("KEY_NUMPAD2 = 2\nKEY_SPACE = 25\nKEY_F1 = R\n");
    return watch(folder, seed, line, speed, script);
}

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// The score each frame shows, in frame order.
std::vector<int> scores(const Watched& watched) {
    std::vector<int> shown;
    for (const auto& frame : watched.frames) {
        for (const std::string& line : frame) {
            if (line.starts_with("DrawString 80 430 \"Score:")) {
                shown.push_back(
                    std::stoi(line.substr(std::string("DrawString 80 430 \"Score:").size())));
            }
        }
    }
    return shown;
}

// What a frame drew: the lines between its clear and its keyboard snapshot.
std::vector<std::string> drawnLines(const std::vector<std::string>& frame) {
    const auto snapshot = std::find_if(frame.begin(), frame.end(), [](const std::string& line) {
        return line.starts_with("GetHitKeyStateAll");
    });
    return {frame.begin() + 1, snapshot};
}

bool draws(const std::vector<std::string>& frame, const std::string& text) {
    return std::any_of(frame.begin(), frame.end(), [&](const std::string& line) {
        return line.starts_with("DrawString ") &&
               line.find("\"" + text + "\"") != std::string::npos;
    });
}

std::string winningLineOfSeedOne() {
    std::ifstream file(TAVREL_SOURCE_DIR "/tests/view/fixtures/winning_line_seed1.txt");
    std::string line;
    std::getline(file, line);
    return line;
}

struct Replayed {
    std::int64_t score = -1;
    bool cleared = false;
};

// What tavrel-replay makes of the line, on its own steps.
Replayed replayed(std::uint32_t seed, const std::string& line) {
    SeededGame game(seed);
    replay::applyCommands(game, line);
    return {game.state().score, game.state().cleared};
}

TEST(Watching, PlaysTheLineAtItsPaceThroughTheCommandDispatch) {
    // Each feed adds 5; a watched frame draws the moves of the frame before.
    struct Row {
        int speed;
        std::vector<int> scores;
    };
    const Row rows[] = {
        {4, {0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 10, 10}},            // a move every fifth frame
        {20, {0, 5, 10, 15, 20, 25, 30, 35, 40, 40, 40, 40}},   // one a frame
        {50, {0, 10, 25, 35, 40, 40, 40, 40, 40, 40, 40, 40}},  // two and three in turn
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("speed " + std::to_string(row.speed));
        // Screens, quit, hints and other bytes in the line are passed over.
        const Watched watched = watch(1, "2H2N2T2Q2S2x\n22", row.speed, repeated("-\n", 12));
        ASSERT_EQ(watched.run.status, 0) << watched.run.err;
        EXPECT_EQ(scores(watched), row.scores);
    }
}

TEST(Watching, StartsTheSeedsGameAndEndsOnTheCongratulationsWithTheReplaysScore) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    const std::string line = winningLineOfSeedOne();
    // 50 moves a frame: the whole line in under a hundred frames, then the end stays.
    const Watched watched = watch(folder, 1, line, 1000, repeated("-\n", 110) + "KEY_ESCAPE\n");
    ASSERT_EQ(watched.run.status, 0) << watched.run.err;
    ASSERT_EQ(watched.frames.size(), 111u);
    EXPECT_TRUE(draws(watched.frames.front(), "[1]"));
    // The welcome's keys do nothing here; the block says what is going on instead.
    EXPECT_FALSE(draws(watched.frames.front(), "Welcome Tavrel"));
    EXPECT_TRUE(draws(watched.frames.front(), "Watching seed 1"));

    const Replayed expected = replayed(1, line);
    ASSERT_TRUE(expected.cleared);
    const auto& last = watched.frames.back();
    EXPECT_TRUE(draws(last, "Congratulations!"));
    EXPECT_TRUE(draws(last, "Score:" + std::to_string(expected.score)));
    // Once the line has run out nothing changes until the player quits.
    EXPECT_EQ(drawnLines(watched.frames[watched.frames.size() - 2]), drawnLines(last));
    EXPECT_EQ(watched.run.trace.back(), "DxLib_End");
    EXPECT_EQ(watched.run.trace[watched.run.trace.size() - 2], "GetHitKeyStateAll -> KEY_ESCAPE");
}

TEST(Watching, SpacePausesAndResumesAndTheKeyMapPlaysNothing) {
    const std::string paused = "Paused: [Space] goes on";
    // speed 20: a move in every frame that is not paused.
    const Watched watched =
        watch(1, "2222222222", 20, "-\nKEY_SPACE\n-\nKEY_NUMPAD2\n-\nKEY_F1\nKEY_SPACE\n-\n");
    ASSERT_EQ(watched.run.status, 0) << watched.run.err;
    EXPECT_EQ(scores(watched), (std::vector<int>{0, 5, 5, 5, 5, 5, 5, 10}));
    for (std::size_t frame = 0; frame < watched.frames.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_EQ(draws(watched.frames[frame], paused), frame >= 2 && frame <= 6);
    }
}

// Keypad + and - (or the arrows) step the speed about twice as fast or slow,
// within 1 to 1000 a second; the block shows it, and the pace follows.
TEST(Watching, PlusAndMinusChangeTheSpeedAndTheBlockShowsIt) {
    // Long enough to last three frames at 1000 a second.
    const std::string line = repeated("2", 400);
    const struct {
        int speed;
        const char* key;
        const char* shown;
    } rows[] = {
        {4, "KEY_ADD", "8/s, [Space] Pause"},
        {4, "KEY_UP", "8/s, [Space] Pause"},
        {4, "KEY_SUBTRACT", "2/s, [Space] Pause"},
        {4, "KEY_DOWN", "2/s, [Space] Pause"},
        // a speed given between two steps goes to the next one either way
        {7, "KEY_ADD", "8/s, [Space] Pause"},
        {7, "KEY_SUBTRACT", "4/s, [Space] Pause"},
        {1000, "KEY_ADD", "1000/s, [Space] Pause"},
        {1, "KEY_SUBTRACT", "1/s, [Space] Pause"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.speed) + " " + row.key);
        const Watched watched = watch(1, line, row.speed, std::string("-\n") + row.key + "\n-\n");
        ASSERT_EQ(watched.run.status, 0) << watched.run.err;
        ASSERT_EQ(watched.frames.size(), 3u);
        EXPECT_TRUE(draws(watched.frames[1], std::to_string(row.speed) + "/s, [Space] Pause"));
        EXPECT_TRUE(draws(watched.frames[2], row.shown));
        EXPECT_TRUE(draws(watched.frames[2], "[+],[-] Faster, slower"));
    }
    // 20 a second is a move a frame; from the + on, 30 is one and two in turn.
    const Watched faster = watch(1, line, 20, "-\nKEY_ADD\n-\n-\n-\n");
    ASSERT_EQ(faster.run.status, 0) << faster.run.err;
    EXPECT_EQ(scores(faster), (std::vector<int>{0, 5, 10, 20, 25}));
}

// The block over the board: whose game, how far, how fast, and the keys that work.
TEST(Watching, SaysWhatIsWatchedHowFarAndWhichKeysWork) {
    const std::vector<std::string> keys = {"[R] Play this seed", "[N] New game", "[Q],[ESC] Quit"};
    const std::string speedKeys = "[+],[-] Faster, slower";
    // speed 20: one move a frame; the line's R and its other bytes are no moves.
    const Watched watched = watch(5, "22xR2", 20, "-\n-\nKEY_SPACE\n-\nKEY_SPACE\n-\n-\n-\n");
    ASSERT_EQ(watched.run.status, 0) << watched.run.err;
    const std::vector<std::vector<std::string>> shown = {
        {"Watching seed 5", "Move 0 of 3", "20/s, [Space] Pause"},
        {"Move 1 of 3", "20/s, [Space] Pause"},
        {"Move 2 of 3", "20/s, [Space] Pause"},
        {"Move 2 of 3", "Paused: [Space] goes on"},
        {"Move 2 of 3", "Paused: [Space] goes on"},
        {"Move 2 of 3", "20/s, [Space] Pause"},
        {"Line over: 3 moves"},
        {"Line over: 3 moves"},
    };
    ASSERT_EQ(watched.frames.size(), shown.size());
    for (std::size_t frame = 0; frame < shown.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        for (const std::string& text : shown[frame])
            EXPECT_TRUE(draws(watched.frames[frame], text)) << text;
        for (const std::string& key : keys) EXPECT_TRUE(draws(watched.frames[frame], key)) << key;
        EXPECT_FALSE(draws(watched.frames[frame], "Welcome Tavrel"));
        // The speed keys work while the line goes on.
        EXPECT_EQ(draws(watched.frames[frame], speedKeys), frame < 6);
    }
    // Every move was made: nothing to warn of.
    EXPECT_FALSE(draws(watched.frames.back(), "No move could be made"));
}

TEST(Watching, AtTheEndSaysHowManyMovesTheBoardDidNotAllow) {
    struct Row {
        const char* line;
        const char* over;
        const char* warning;  // empty: none
    };
    const Row rows[] = {
        // Pops from an empty stack: the game stands still, and says why.
        {"9999", "Line over: 4 moves", "No move could be made"},
        {"2", "Line over: 1 move", ""},
        // Two feeds, two pops, and a second pop into the full register 0.
        {"22996", "Line over: 5 moves", "1 could not be made"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const Watched watched = watch(5, row.line, 1000, "-\n-\n");
        ASSERT_EQ(watched.run.status, 0) << watched.run.err;
        const auto& last = watched.frames.back();
        EXPECT_TRUE(draws(last, row.over));
        for (const char* warning : {"No move could be made", "1 could not be made"}) {
            EXPECT_EQ(draws(last, warning), std::string(warning) == row.warning) << warning;
        }
    }
}

// R and N work as in play, from the middle of the line or its end; from then
// on the player's key map rules and the watch block is gone.
TEST(Watching, RAndNHandTheGameToThePlayer) {
    struct Row {
        const char* how;
        const char* script;
        const char* seedShown;
        std::size_t firstPlayersFrame;  // the seed entry draws a frame of its own
    };
    const Row rows[] = {
        {"R mid-line: the same seed from its start", "-\nKEY_R\n-\nKEY_NUMPAD2\n-\n", "[5]", 2},
        {"N and a typed seed", "-\nKEY_N\ninput 42\n-\nKEY_NUMPAD2\n-\n", "[42]", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // The line would feed 20 a second; the player's one feed scores 5.
        const Watched watched = watch(5, "2222222222", 20, row.script);
        ASSERT_EQ(watched.run.status, 0) << watched.run.err;
        const std::vector<int> shown = scores(watched);
        ASSERT_GT(shown.size(), row.firstPlayersFrame + 1);
        EXPECT_EQ(shown[row.firstPlayersFrame], 0) << "a fresh game after the hand-over";
        EXPECT_EQ(shown.back(), 5);
        const auto& handedOver = watched.frames[row.firstPlayersFrame];
        EXPECT_TRUE(draws(handedOver, "Welcome Tavrel"));
        EXPECT_TRUE(draws(handedOver, row.seedShown));
        EXPECT_FALSE(draws(handedOver, "Watching seed 5"));
    }

    // A cancelled seed entry goes back to watching, where the line left off.
    const Watched cancelled = watch(5, "2222222222", 20, "-\nKEY_N\ninput 1000000\n-\n-\n-\n");
    ASSERT_EQ(cancelled.run.status, 0) << cancelled.run.err;
    EXPECT_TRUE(draws(cancelled.frames.back(), "Watching seed 5"));
    EXPECT_EQ(scores(cancelled), (std::vector<int>{0, 5, 5, 5, 10}));
}

TEST(Watching, QuitsWithEscapeQOrAClosedWindow) {
    struct Row {
        const char* how;
        const char* script;
        const char* lastSnapshot;
        int frames;
    };
    const Row rows[] = {
        {"Escape, mid-line", "-\n-\nKEY_ESCAPE\n-\n", "GetHitKeyStateAll -> KEY_ESCAPE", 3},
        {"Q, mid-line", "-\nKEY_Q\n-\n", "GetHitKeyStateAll -> KEY_Q", 2},
        {"closing the window", "-\nclose\n-\n-\n", "GetHitKeyStateAll -> -", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        const Watched watched = watch(1, "2222222222", 4, row.script);
        EXPECT_EQ(watched.run.status, 0) << watched.run.err;
        EXPECT_EQ(watched.frames.size(), static_cast<std::size_t>(row.frames));
        EXPECT_EQ(testsupport::countLines(watched.run.trace, "DxLib_End"), 1);
        const auto snapshot = std::find_if(
            watched.run.trace.rbegin(), watched.run.trace.rend(),
            [](const std::string& line) { return line.starts_with("GetHitKeyStateAll"); });
        ASSERT_NE(snapshot, watched.run.trace.rend());
        EXPECT_EQ(*snapshot, row.lastSnapshot);
    }
}

TEST(Watching, TakesTheLineGivenFromStandardInputOrFromTheSolver) {
    std::string error;
    testsupport::InputPipe unused("9");
    EXPECT_EQ(lineToWatch(5, std::string("2295"), unused.descriptor(), &error), "2295");
    // Standard input keeps only the moves and restarts.
    testsupport::InputPipe input("22\n96\n5\n");
    EXPECT_EQ(lineToWatch(5, std::string("-"), input.descriptor(), &error), "22965");
    // A line without a single move would show a game standing still.
    for (const char* nothing : {"", "hello", "HNTQS8"}) {
        SCOPED_TRACE(nothing);
        testsupport::InputPipe same(nothing);
        error.clear();
        EXPECT_EQ(lineToWatch(5, std::string(nothing), unused.descriptor(), &error), std::nullopt);
        EXPECT_EQ(lineToWatch(5, std::string("-"), same.descriptor(), &error), std::nullopt);
        EXPECT_EQ(error, "the commands hold no move to watch (1, 2, 3, 4, 5, 6, 7, 9 or R)");
    }

    // Without commands: the solver's best line, a win on the game's own rules.
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    for (const std::uint32_t seed : {0u, 123456u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto line = lineToWatch(seed, std::nullopt, -1, &error);
        ASSERT_TRUE(line.has_value()) << error;
        const Replayed expected = replayed(seed, *line);
        EXPECT_TRUE(expected.cleared);
        EXPECT_EQ(expected.score,
                  solver::solve(solver::Position(seed), {solver::Goal::score}).finalScore);
    }
}

}  // namespace
