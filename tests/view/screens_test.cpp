// The help, tutorial and seed setting screens on the game object: what they
// draw, which keys they answer and when they return.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/dx/fatal_error.hpp"
#include "tests/view/game_fixture.hpp"

namespace viewtest {
namespace {

// Key codes by their names in the key name table.
int code(std::string_view name) {
    for (const KeyName& key : keyNameList) {
        if (key.name == name) return key.code;
    }
    throw std::invalid_argument(std::string(name));
}

const int space = code("KEY_SPACE"), numpad4 = code("KEY_NUMPAD4"), numpad5 = code("KEY_NUMPAD5"),
          numpad6 = code("KEY_NUMPAD6"), keyQ = code("KEY_Q"), escape = code("KEY_ESCAPE"),
          keyB = code("KEY_B"), keyH = code("KEY_H"), keyN = code("KEY_N"), keyR = code("KEY_R"),
          keyT = code("KEY_T"), key4 = code("KEY_4"), key5 = code("KEY_5"), key6 = code("KEY_6");

const std::vector<std::string> helpTexts{
    text(80, 40, "Help (Commands)", 0x80FF80),
    text(100, 60, "[H] Help (this)", 0xFFFFFF),
    text(100, 80, "[N] NewGame (NewSeed)", 0xFFFFFF),
    text(100, 100, "[R] Reset (SameSeed)", 0xFFFFFF),
    text(100, 120, "[T] Tutorial", 0xFFFFFF),
    // Added beside the screen's own lines: the hint key.
    text(100, 140, "[S] Hint (next move)", 0xFFFFFF),
    // And how to play with the mouse or a finger.
    text(100, 160, "Drag a tile to move,", 0xFFFFFF),
    text(100, 180, "or tap tile and place", 0xFFFFFF),
    text(100, 200, "[Q],[ESC] Quit", 0xBBBBBB),
    // And the four moves with their keys, in the free rows under it.
    text(100, 220, "[2] Feed  [5] Merge", 0xFFFFFF),
    text(100, 240, "[9/6/3] Pop [7/4/1] Push", 0xFFFFFF),
    text(100, 260, "Press [5]", 0xFFF000),
    // The game's added commands, under the prompt.
    text(100, 290, "[I] Statistics", 0xFFFFFF),
    text(100, 310, "[U] Undo  [Y] Redo", 0xFFFFFF),
};
const std::vector<std::string> tutorialTitleTexts{
    text(80, 40, "Tutorial", 0x0080FF),        text(100, 60, "[Space],[6] : Next", 0xFFFFFF),
    text(100, 80, "[B],[4] : Prev", 0xFFFFFF), text(100, 100, "[Q],[ESC] : Quit", 0xBBBBBB),
    text(100, 260, "Press [6] ->", 0xFFFF00),
};

// A screen's first snapshot after a fresh start counts every key as held, so
// each script opens with a snapshot of no keys; every press is then released.
std::deque<std::vector<int>> presses(std::initializer_list<std::vector<int>> pressed) {
    std::deque<std::vector<int>> snapshots{{}};
    for (const auto& keys : pressed) {
        snapshots.push_back(keys);
        snapshots.push_back({});
    }
    return snapshots;
}

class ScreensTest : public GameObjectTest {
protected:
    void SetUp() override { game = makeGame(); }

    // The board the screen draws under its texts: the game marked as played.
    std::vector<std::string> playedBoard() {
        const bool played = game->played;
        game->played = true;
        auto calls = boardCalls(*game);
        game->played = played;
        return calls;
    }

    // Pages of the tutorial in the order they were shown.
    std::vector<int> pagesShown(const std::vector<std::string>& calls) {
        std::vector<int> pages;
        for (const std::string& call : calls) {
            for (std::size_t i = 0; i < game->tutorialImages.size(); ++i) {
                if (call == graph(0, 0, game->tutorialImages[i]))
                    pages.push_back(static_cast<int>(i) + 1);
            }
        }
        return pages;
    }

    std::unique_ptr<Tavrel> game;
};

TEST_F(ScreensTest, HelpDrawsOverTheBoardAndWaitsForACloseKey) {
    backend.keySnapshots = presses({{space}});
    game->showHelp();
    EXPECT_TRUE(game->played);
    const auto calls = backend.take();
    EXPECT_EQ(
        calls,
        joined({{"ClearDrawScreen"},
                playedBoard(),
                helpTexts,
                {"GetHitKeyStateAll", "ProcessMessage", "WaitTimer 50", "GetHitKeyStateAll"}}));
}

TEST_F(ScreensTest, HelpClosesOnlyOnItsSixKeys) {
    for (int closing : {space, numpad5, keyQ, escape, numpad4, keyB}) {
        SCOPED_TRACE(closing);
        Keyobs::resetModuleState();
        // The letter keys of the commands and the main-block digits do nothing here.
        backend.keySnapshots =
            presses({{keyH}, {keyN}, {keyR}, {keyT}, {key5}, {numpad6}, {closing}});
        backend.keySnapshots.pop_back();
        game->showHelp();
        EXPECT_TRUE(backend.keySnapshots.empty()) << "closed early";
    }
}

TEST_F(ScreensTest, KeyHeldWhileAScreenOpensDoesNotCloseIt) {
    // The main loop saw Q pushed (bound to open the screen) and Q is still down.
    backend.keySnapshots = {{}, {keyQ}};
    Keyobs::update();
    Keyobs::update();
    ASSERT_TRUE(Keyobs::isPushed(keyQ));

    backend.keySnapshots = {{keyQ}, {keyQ}, {}, {keyQ}};
    game->showHelp();
    EXPECT_TRUE(backend.keySnapshots.empty());

    backend.keySnapshots = {{keyQ}, {}, {keyQ}};
    game->showTutorial();
    EXPECT_TRUE(backend.keySnapshots.empty());
    EXPECT_TRUE(pagesShown(backend.take()).empty());
}

TEST_F(ScreensTest, ClosedWindowEndsAScreenAtOnce) {
    for (void (Tavrel::*screen)() : {&Tavrel::showHelp, &Tavrel::showTutorial}) {
        backend.keySnapshots = {{}};
        backend.messageResults = {-1};
        (game.get()->*screen)();
        const auto calls = backend.take();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], "GetHitKeyStateAll");
        EXPECT_EQ(calls.back(), "ProcessMessage");
    }
    // The same on a page of the tutorial.
    backend.keySnapshots = {{}, {space}, {}};
    backend.messageResults = {0, -1};
    game->showTutorial();
    const auto calls = backend.take();
    EXPECT_EQ(pagesShown(calls), std::vector{1});
    EXPECT_EQ(calls.back(), "ProcessMessage");
}

TEST_F(ScreensTest, TutorialTitleThenPagesOverAFreshBoardEach) {
    backend.keySnapshots = presses({{numpad6}, {escape}});
    game->showTutorial();
    const auto calls = backend.take();
    const auto board = playedBoard();
    // A page change redraws at once, without a wait.
    EXPECT_EQ(calls, joined({{"ClearDrawScreen"},
                             board,
                             tutorialTitleTexts,
                             {"GetHitKeyStateAll", "ProcessMessage", "WaitTimer 50",
                              "GetHitKeyStateAll", "ClearDrawScreen"},
                             board,
                             {graph(0, 0, game->tutorialImages[0]), "GetHitKeyStateAll",
                              "ProcessMessage", "WaitTimer 50", "GetHitKeyStateAll"}}));
}

TEST_F(ScreensTest, TutorialPaging) {
    const struct {
        const char* what;
        std::deque<std::vector<int>> snapshots;
        std::vector<int> pages;
    } rows[] = {
        {"Q on the title closes", presses({{keyQ}}), {}},
        {"Esc on the title closes", presses({{escape}}), {}},
        {"previous and the page 5 key do nothing on the title",
         presses({{keyB}, {numpad4}, {numpad5}, {key6}, {space}, {keyQ}}),
         {1}},
        {"next past the last page returns",
         presses({{space},
                  {numpad6},
                  {space},
                  {space},
                  {space},
                  {space},
                  {space},
                  {space},
                  {space},
                  {space},
                  {space},
                  {space}}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"previous on page 1 shows page 1 again",
         presses({{space}, {keyB}, {numpad4}, {space}, {escape}}),
         {1, 1, 1, 2}},
        {"previous on page 2 shows page 1",
         presses({{space}, {space}, {numpad4}, {keyQ}}),
         {1, 2, 1}},
        {"main-block digits do nothing on a page",
         presses({{space}, {key4}, {key6}, {key5}, {numpad5}, {space}, {keyQ}}),
         {1, 2}},
        {"next and Q together advance, and the held Q does not close",
         {{}, {space}, {}, {space, keyQ}, {keyQ}, {keyQ}, {}, {escape}},
         {1, 2}},
        {"next and previous together go forwards",
         presses({{space}, {space, keyB}, {keyQ}}),
         {1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Keyobs::resetModuleState();
        backend.keySnapshots = row.snapshots;
        if (backend.keySnapshots.back().empty()) backend.keySnapshots.pop_back();
        game->showTutorial();
        EXPECT_TRUE(backend.keySnapshots.empty()) << "returned before the script ended";
        EXPECT_EQ(pagesShown(backend.take()), row.pages);
    }
}

TEST_F(ScreensTest, SeedScreenDrawsItsPromptAndJudgesTheEntry) {
    const struct {
        std::int32_t entry;
        std::optional<bool> accepted;  // none: the entry failed
    } rows[] = {
        {0, true},          {999999, true},  {123456, true}, {1000000, false},
        {-1, std::nullopt}, {1000001, true}, {-2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        rnd::setSeed(4242);
        game->played = false;
        const auto before = playedBoard();
        backend.numberEntryResult = row.entry;
        backend.keySnapshots = {{}};

        std::optional<bool> accepted;
        try {
            accepted = game->enterSeed();
        } catch (const SeedEntryError& error) {
            EXPECT_STREQ(error.what(), "シード値の取得に失敗");
        }
        EXPECT_EQ(accepted, row.accepted);
        EXPECT_EQ(backend.take(),
                  joined({{"ClearDrawScreen"},
                          before,
                          {text(80, 220, "SeedSetting (0~999999)", 0xFFFF88),
                           text(100, 240, "[ESC] Cancel", 0xFFFFFF),
                           "KeyInputNumber 80 260 999999 0 1", "GetHitKeyStateAll"}}));
        EXPECT_TRUE(game->played);
        EXPECT_EQ(game->lastRoll, row.entry);
        EXPECT_EQ(rnd::getSeed(),
                  row.accepted == true ? static_cast<std::uint32_t>(row.entry) : 4242u);
    }
}

TEST_F(ScreensTest, KeysThatEndTheSeedEntryCountAsHeldAfterIt) {
    // Before the entry the keys were up; the Esc that cancelled it is still down.
    backend.keySnapshots = {{}, {}};
    Keyobs::update();
    Keyobs::update();
    backend.numberEntryResult = 1000000;
    backend.keySnapshots = {{escape, numpad5}};
    EXPECT_FALSE(game->enterSeed());

    backend.keySnapshots = {{escape, numpad5}};
    Keyobs::update();
    EXPECT_FALSE(Keyobs::isPushed(escape));
    EXPECT_FALSE(Keyobs::isPushed(numpad5));
}

}  // namespace
}  // namespace viewtest
