// Undo, redo and continuing, as a player meets them: the real entry routine
// on the scripted back end, each frame after an undo or a continue compared
// with the frame the same position shows when played without them. And the
// line they work on, case by case.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/entry.hpp"
#include "app/kept_game.hpp"
#include "app/played_game.hpp"
#include "app/watch.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::DemoResult;
using testsupport::GameFolder;

constexpr std::uint32_t seed = 4321;
const char* const keymap =
    "KEY_NUMPAD2 = 2\nKEY_NUMPAD9 = 9\nKEY_NUMPAD6 = 6\nKEY_NUMPAD5 = 5\nKEY_NUMPAD7 = 7\n"
    "KEY_R = R\nKEY_U = U\nKEY_BACK = U\nKEY_Y = Y\nKEY_C = C\n";

// One key per frame, each followed by a frame of no keys, so a key pressed
// twice is pushed twice; the first snapshot sees no key pushed, only held.
// Frame 2k shows the game after the k-th key.
std::string scriptOf(const std::vector<std::string>& keys) {
    std::string script = "-\n";
    for (const std::string& key : keys) script += key + "\n-\n";
    return script;
}

// What each frame draws, without the keyboard and clock calls after it.
std::vector<std::vector<std::string>> framesAfterEachKey(const DemoResult& run) {
    std::vector<std::vector<std::string>> after;
    const auto frames = testsupport::framesOf(run.trace);
    for (std::size_t frame = 0; frame < frames.size(); frame += 2) {
        std::vector<std::string> drawn;
        for (const std::string& call : frames[frame])
            if (call.starts_with("Draw") || call.starts_with("ClearDrawScreen"))
                drawn.push_back(call);
        after.push_back(drawn);
    }
    return after;
}

DemoResult play(const GameFolder& folder, const std::vector<std::string>& keys,
                std::optional<fs::path> dataFolder = {}) {
    testsupport::DemoRunOptions options;
    options.entry = [dataFolder] {
        runEntryRoutineWith(PlayerOptions{.firstSeed = seed, .dataFolder = dataFolder});
    };
    return testsupport::runDemoScript(folder, scriptOf(keys), options);
}

// The game's folder with its stand-in pictures and the keys above.
struct PlayFolder : GameFolder {
    PlayFolder() {
        writeFixturePictures();
        writeKeymap(keymap);
    }
};

// Feed, feed, pop to registers 0 and 1, push register 0 back: every one takes effect.
const std::vector<std::string> moves = {"KEY_NUMPAD2", "KEY_NUMPAD2", "KEY_NUMPAD9", "KEY_NUMPAD6",
                                        "KEY_NUMPAD7"};

TEST(UndoAndRedo, EachUndoShowsTheFrameOfTheMoveBeforeAndRedoTheOneAfter) {
    const PlayFolder folder;
    const DemoResult straight = play(folder, moves);
    ASSERT_EQ(straight.status, 0) << straight.err;
    const auto played = framesAfterEachKey(straight);  // played[k]: after k moves
    for (std::size_t k = 1; k < played.size(); ++k)
        ASSERT_NE(played[k], played[k - 1]) << "move " << k << " took no effect";

    // Every move taken back to the start, one with Backspace, then made again
    // in part; a new move after an undo drops what was undone.
    std::vector<std::string> keys = moves;
    struct Step {
        const char* key;
        std::size_t showsMoves;  // the position of played[] the frame shows
    };
    const std::vector<Step> steps = {
        {"KEY_U", 4}, {"KEY_BACK", 3}, {"KEY_U", 2}, {"KEY_U", 1},
        {"KEY_U", 0}, {"KEY_U", 0},  // nothing left to undo
        {"KEY_Y", 1}, {"KEY_Y", 2},    {"KEY_Y", 3}, {"KEY_U", 2},
        {"KEY_Y", 3}, {"KEY_Y", 4},    {"KEY_Y", 5}, {"KEY_Y", 5},  // nothing left to redo
    };
    for (const Step& step : steps) keys.push_back(step.key);
    const DemoResult undone = play(folder, keys);
    ASSERT_EQ(undone.status, 0) << undone.err;
    const auto frames = framesAfterEachKey(undone);
    ASSERT_EQ(frames.size(), moves.size() + steps.size() + 1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(std::to_string(i + 1) + ". " + steps[i].key);
        EXPECT_EQ(frames[moves.size() + 1 + i], played[steps[i].showsMoves]);
    }
}

TEST(UndoAndRedo, UndoTakesARestartBackAndRedoMakesItAgain) {
    const PlayFolder folder;
    const std::vector<std::string> keys = {"KEY_NUMPAD2", "KEY_NUMPAD2", "KEY_R", "KEY_NUMPAD2",
                                           "KEY_U",       "KEY_U",       "KEY_Y", "KEY_NUMPAD2"};
    const DemoResult run = play(folder, keys);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto frames = framesAfterEachKey(run);
    EXPECT_EQ(frames[5], frames[3]) << "the undo of a move after the restart";
    EXPECT_EQ(frames[6], frames[2]) << "the undo of the restart: the two moves before it";
    EXPECT_EQ(frames[7], frames[3]) << "the restart made again";
    EXPECT_EQ(frames[8], frames[4]) << "a move after it, as before";
}

// tavrel --seed N --moves LINE (or a shared link): the first frame is the one
// the moves make when played, and undo goes on from there.
TEST(UndoAndRedo, AGivenPositionStartsThereAndUndoesLikeAPlayedOne) {
    const PlayFolder folder;
    const auto played = framesAfterEachKey(play(folder, moves));
    testsupport::DemoRunOptions options;
    options.entry = [] {
        // With a move that does nothing (the 8) and junk passed over.
        runEntryRoutineWith(PlayerOptions{.firstSeed = seed, .firstMoves = "22896x7"});
    };
    const auto given =
        framesAfterEachKey(testsupport::runDemoScript(folder, scriptOf({"KEY_U"}), options));
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0], played[moves.size()]);
    EXPECT_EQ(given[1], played[moves.size() - 1]);
}

TEST(KeptGame, TheNextStartOffersItAndContinuingShowsTheSameFrame) {
    const PlayFolder folder;
    const testsupport::TempFolder data;
    const DemoResult first = play(folder, moves, data.path());
    ASSERT_EQ(first.status, 0) << first.err;
    const auto last = framesAfterEachKey(first).back();

    const DemoResult second = play(folder, {"KEY_C", "KEY_U"}, data.path());
    ASSERT_EQ(second.status, 0) << second.err;
    const auto frames = framesAfterEachKey(second);
    const std::string offer = "DrawString 100 300 \"[C] Continue [4321]\" 0xFFFFFF 0x000000";
    EXPECT_EQ(std::count(frames[0].begin(), frames[0].end(), offer), 1);
    EXPECT_EQ(frames[1], last);
    EXPECT_EQ(frames[2], framesAfterEachKey(first)[moves.size() - 1])
        << "a continued game undoes as the one it continues";

    // The line the file holds replays to it.
    std::string why;
    const auto kept = parseKeptGame(testsupport::slurp(data.path() / "game.txt"), &why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->seed, seed);
    EXPECT_EQ(kept->line, "2296") << "the line of the first run, its last move undone";
    EXPECT_EQ(testsupport::slurp(data.path() / "game.txt"),
              "tavrel game 1\nseed 4321\nmoves 4\nscore 6\nline 2296\n");
}

TEST(KeptGame, AFreshGameLeavesTheLastOneUntilItMoves) {
    const PlayFolder folder;
    const testsupport::TempFolder data;
    ASSERT_EQ(play(folder, moves, data.path()).status, 0);
    const std::string kept = testsupport::slurp(data.path() / "game.txt");
    ASSERT_EQ(play(folder, {"KEY_U"}, data.path()).status, 0);  // nothing to undo
    EXPECT_EQ(testsupport::slurp(data.path() / "game.txt"), kept);
    const DemoResult moved = play(folder, {"KEY_NUMPAD2", "KEY_C"}, data.path());
    ASSERT_EQ(moved.status, 0);
    const auto frames = framesAfterEachKey(moved);
    EXPECT_EQ(frames[2], frames[1]) << "C after a move continues nothing";
    std::string why;
    EXPECT_EQ(parseKeptGame(testsupport::slurp(data.path() / "game.txt"), &why)->line, "2");
}

// Watching a line, R hands the seed's game over: from then on it is kept.
TEST(KeptGame, AGameTakenOverFromWatchingIsKept) {
    const PlayFolder folder;
    const testsupport::TempFolder data;
    testsupport::DemoRunOptions options;
    options.entry = [&data] {
        LineWatcher watcher(seed, "2222", 4, {}, data.path());
        runEntryRoutine(watcher);
    };
    ASSERT_EQ(
        testsupport::runDemoScript(folder, scriptOf({"KEY_R", "KEY_NUMPAD2"}), options).status, 0);
    std::string why;
    const auto kept = parseKeptGame(testsupport::slurp(data.path() / "game.txt"), &why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->seed, seed);
    EXPECT_EQ(kept->line, "2");
}

// A kept game that does not replay to what it says is refused, said once,
// and kept aside under a new name, never deleted or written over.
TEST(KeptGame, OneThatDoesNotReplayIsRefusedAndSetAsideOnce) {
    const std::string good = "tavrel game 1\nseed 4321\nmoves 3\nscore 15\nline 222\n";
    std::string why;
    ASSERT_TRUE(parseKeptGame(good, &why)) << why;
    struct Row {
        const char* damage;
        std::string text;
        const char* why;
    };
    const std::vector<Row> rows = {
        {"another version", "tavrel game 2\nseed 4321\nmoves 3\nscore 15\nline 222\n",
         "not a game this version of tavrel kept"},
        {"cut short", "tavrel game 1\nseed 4321\nmoves 3\nsc", "not 5 rows"},
        {"score edited", "tavrel game 1\nseed 4321\nmoves 3\nscore 900\nline 222\n",
         "its moves score 15, not 900"},
        {"a move added", "tavrel game 1\nseed 4321\nmoves 3\nscore 15\nline 2222\n",
         "its line holds 4 moves, not 3"},
        {"a move that does nothing", "tavrel game 1\nseed 4321\nmoves 3\nscore 15\nline 292\n",
         "move 3 of its line does not take effect"},
        {"junk in the line",
         "tavrel game 1\nseed 4321\nmoves 3\nscore 15\nline 2\x01"
         "2\n",
         "move 2 is '\\x01', no move"},
        {"no seed", "tavrel game 1\nseed -1\nmoves 3\nscore 15\nline 222\n",
         "a row is not seed, moves, score and line as written"},
        // Twenty digits: past what a score or a count can hold.
        {"a score too large",
         "tavrel game 1\nseed 4321\nmoves 3\nscore 99999999999999999999\nline 222\n",
         "a row is not seed, moves, score and line as written"},
        {"a count too large",
         "tavrel game 1\nseed 4321\nmoves 18446744073709551619\nscore 15\nline 222\n",
         "a row is not seed, moves, score and line as written"},
    };
    const PlayFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.damage);
        EXPECT_FALSE(parseKeptGame(row.text, &why));
        EXPECT_EQ(why, row.why);

        const testsupport::TempFolder data;
        data.write("game.txt", row.text);
        data.write("game.txt.refused", "an earlier one");
        // Standard error says why (the hostile-input rows read it).
        const DemoResult run = play(folder, {}, data.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string refused = "DrawString 100 300 \"Kept game refused\" 0xBBBBBB 0x000000";
        const auto frames = testsupport::framesOf(run.trace);
        EXPECT_EQ(std::count(frames[0].begin(), frames[0].end(), refused), 1);
        EXPECT_FALSE(fs::exists(data.path() / "game.txt"));
        EXPECT_EQ(testsupport::slurp(data.path() / "game.txt.refused"), "an earlier one");
        EXPECT_EQ(testsupport::slurp(data.path() / "game.txt.refused-2"), row.text);
        // Said once: the next start finds nothing to refuse.
        const auto again = testsupport::framesOf(play(folder, {}, data.path()).trace);
        EXPECT_EQ(std::count(again[0].begin(), again[0].end(), refused), 0);
    }
}

// tavrel-demo plays thousands of random moves and restarts, keeping the game
// after each, and is killed at a random moment once it has kept one: what the
// file holds is always the whole game after some number of the moves, never a
// torn one.
TEST(KeptGame, AKillAtAnyMomentLeavesTheGameBeforeOrAfterAMove) {
    const PlayFolder folder;
    std::mt19937 random(std::random_device{}());
    const std::string keys = "12345679R";
    std::string commands;
    std::string script = "-\nKEY_N\ninput 4321\n-\n";
    for (int move = 0; move < 3000; ++move) {
        // Restarts now and then, so kept games hold them too.
        const char command = random() % 200 == 0 ? 'R' : keys[random() % (keys.size() - 1)];
        commands += command;
        script += command == 'R' ? "KEY_R\n-\n" : "KEY_NUMPAD" + std::string(1, command) + "\n-\n";
    }
    folder.writeKeymap(
        "KEY_NUMPAD1 = 1\nKEY_NUMPAD2 = 2\nKEY_NUMPAD3 = 3\nKEY_NUMPAD4 = 4\nKEY_NUMPAD5 = 5\n"
        "KEY_NUMPAD6 = 6\nKEY_NUMPAD7 = 7\nKEY_NUMPAD9 = 9\nKEY_N = N\nKEY_R = R\n");
    folder.writeFile("moves.script", script);
    const std::string whole = effectiveLine(seed, commands);
    ASSERT_GT(whole.size(), 500u);

    for (int trial = 0; trial < 6; ++trial) {
        const testsupport::TempFolder data;
        const fs::path kept = data.path() / "tavrel" / "game.txt";
        testsupport::ChildProcess demo({TAVREL_DEMO_PATH, "moves.script", "--timedemo"},
                                       folder.path(), {{"XDG_DATA_HOME", data.path().string()}});
        // Any moment of the play from its first kept move on: so every trial
        // has a kept game to read.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(kept) && demo.running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto moment = std::chrono::milliseconds(random() % 3000);
        std::this_thread::sleep_for(moment);
        ::kill(demo.pid(), SIGKILL);
        demo.finishWithin(std::chrono::seconds(60));
        SCOPED_TRACE("killed " + std::to_string(moment.count()) + " ms after its first kept move");
        ASSERT_TRUE(fs::exists(kept)) << "no game kept:\n" << demo.standardError();
        std::string why;
        const auto game = parseKeptGame(testsupport::slurp(kept), &why);
        ASSERT_TRUE(game) << why;
        EXPECT_EQ(game->seed, seed);
        EXPECT_EQ(whole.substr(0, game->line.size()), game->line) << "not a game the moves made";
    }
}

TEST(PlayedGame, KeepsOnlyWhatTookEffectAndUndoesThroughRestarts) {
    EXPECT_EQ(effectiveLine(seed, "R2R9222"), "2R222")
        << "a restart without moves and a pop of nothing change nothing";
    EXPECT_EQ(effectiveLine(seed, "x2 2"), "22");
    PlayedGame game;
    game.start(seed, "22R2");
    EXPECT_EQ(game.currentGame(), "2");
    EXPECT_FALSE(game.undoUsed());
    ASSERT_TRUE(game.undo());
    ASSERT_TRUE(game.undo());
    EXPECT_EQ(game.line(), "22");
    EXPECT_EQ(game.undone(), "2R");
    EXPECT_TRUE(game.undoUsed());
    EXPECT_EQ(game.redo(), 'R');
    EXPECT_EQ(game.line(), "22R");
    EXPECT_EQ(game.currentGame(), "");
    // A new move drops the redo list; undo stays marked.
    GameState before;
    GameState after;
    after.score = 1;
    EXPECT_TRUE(game.take('9', before, after));
    EXPECT_EQ(game.undone(), "");
    EXPECT_EQ(game.redo(), std::nullopt);
    EXPECT_TRUE(game.undoUsed());
    EXPECT_FALSE(game.take('2', before, before)) << "a move that changed nothing";
    game.start(seed);
    EXPECT_FALSE(game.undo());
    EXPECT_FALSE(game.undoUsed()) << "a new game of a seed starts unmarked";
}

}  // namespace
