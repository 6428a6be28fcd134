// The board, the status line and the overlays as the game object draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "tests/view/game_fixture.hpp"

namespace viewtest {
namespace {

using DrawingTest = GameObjectTest;

// The rows run on one game object, so each setUp assigns every field its draw method reads; the
// expected calls list the case first, then the tiles.
TEST_F(DrawingTest, EachAreaDrawsItsCaseThenItsTilesInPlace) {
    auto game = makeGame();
    // at() throws for a value that has no tile, so an unexpected tile value fails loudly.
    auto stackTile = [&](Tile v) { return game->stackTiles.at(v); };
    auto registerTile = [&](Tile v) { return game->registerTiles.at(v); };
    auto streamTile = [&](Tile v) { return game->streamTiles.at(v); };
    const int stackCase = game->stackCase, registerCase = game->registerCase,
              streamCase = game->streamCase;

    struct Row {
        const char* what;
        std::function<void(Tavrel&)> setUp;
        // A pointer to member, so each row picks drawStack, drawRegisters or drawStream.
        void (Tavrel::*draw)();
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"an empty stack draws its case alone",
         [](Tavrel& g) {
             // The stack holds values, but a count of 0 means only the case is drawn.
             g.stack = {4, 4};
             g.stackCount = 0;
         },
         &Tavrel::drawStack,
         {graph(5, 40, stackCase)}},
        {"left-overs above the stack's top are not drawn",
         [](Tavrel& g) {
             // Only the first two places are drawn: 2048 at y 420 and 1 at y 395, one tile 25
             // pixels above the last.
             g.stack = {2048, 1, 8, 8, 8};
             g.stackCount = 2;
         },
         &Tavrel::drawStack,
         {graph(5, 40, stackCase), graph(10, 420, stackTile(2048)), graph(10, 395, stackTile(1))}},
        {"empty registers leave the case showing",
         [](Tavrel& g) {
             g.registers = {0, 0, 0};
         },
         &Tavrel::drawRegisters,
         {graph(155, 285, registerCase)}},
        {"registers are drawn top to bottom, skipping the empty one",
         [](Tavrel& g) {
             // The middle register is skipped but keeps its slot: index 0 at y 290, index 2 at y
             // 380, so each slot is 45 pixels.
             g.registers = {16, 0, 2048};
         },
         &Tavrel::drawRegisters,
         {graph(155, 285, registerCase), graph(160, 290, registerTile(16)),
          graph(160, 380, registerTile(2048))}},
        {"stream from head 0",
         [](Tavrel& g) {
             // Ten places drawn left to right at y 10, x from 30 to 255 in steps of 25.
             g.stream = {1, 2, 4, 8, 1, 1, 2, 2, 4, 8};
             g.streamHead = 0;
         },
         &Tavrel::drawStream,
         {graph(25, 5, streamCase), graph(30, 10, streamTile(1)), graph(55, 10, streamTile(2)),
          graph(80, 10, streamTile(4)), graph(105, 10, streamTile(8)),
          graph(130, 10, streamTile(1)), graph(155, 10, streamTile(1)),
          graph(180, 10, streamTile(2)), graph(205, 10, streamTile(2)),
          graph(230, 10, streamTile(4)), graph(255, 10, streamTile(8))}},
        {"stream from head 9 starts with its last place",
         [](Tavrel& g) {
             g.stream = {1, 2, 4, 8, 1, 1, 2, 2, 4, 8};
             // Place i shows stream[(head + i) % 10]: place 0 is stream[9] = 8, place 1 wraps to
             // stream[0] = 1, and place 9 is stream[8] = 4.
             g.streamHead = 9;
         },
         &Tavrel::drawStream,
         {graph(25, 5, streamCase), graph(30, 10, streamTile(8)), graph(55, 10, streamTile(1)),
          graph(80, 10, streamTile(2)), graph(105, 10, streamTile(4)),
          graph(130, 10, streamTile(8)), graph(155, 10, streamTile(1)),
          graph(180, 10, streamTile(1)), graph(205, 10, streamTile(2)),
          graph(230, 10, streamTile(2)), graph(255, 10, streamTile(4))}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.setUp(*game);
        (game.get()->*row.draw)();
        EXPECT_EQ(backend.take(), row.expected);
    }
}

// Sixteen tiles give seventeen calls: the case, then tiles from y 420 up by 25 each, so tile 15
// lands at 420 - 15*25 = 45, five pixels below the case top at 40.
TEST_F(DrawingTest, FullStackReachesJustBelowTheTopOfItsCase) {
    auto game = makeGame();
    game->stack.assign(20, 0);
    // Values 1 << (i % 12) run 1, 2, ..., 2048, then 1, 2, 4, 8; calls[12] is i = 11, the 2048 at
    // y 145.
    for (int i = 0; i < 16; ++i) game->stack[i] = 1 << (i % 12);
    game->stackCount = 16;
    game->drawStack();
    const auto calls = backend.take();
    ASSERT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls[1], graph(10, 420, game->stackTiles.at(1)));
    EXPECT_EQ(calls[12], graph(10, 145, game->stackTiles.at(2048)));
    EXPECT_EQ(calls[16], graph(10, 45, game->stackTiles.at(8)));
}

// What a player sees of a frame: every tile in its place on top of its case,
// the status line and the overlays due over the whole board, and no overlay
// that is not due.
TEST_F(DrawingTest, UpdateShowsTheTilesOnTheirCasesAndTheTextsOverTheBoard) {
    auto game = makeGame();
    game->stack = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    game->stackCount = 2;
    game->registers = {4, 0, 8};
    const std::string caseOfStack = graph(5, 40, game->stackCase);
    const std::string caseOfRegisters = graph(155, 285, game->registerCase);
    // Each tile is paired with its case, so the loop below can check that the case is drawn before
    // the tile.
    const std::vector<std::pair<std::string, std::string>> tilesOnCases{
        {caseOfStack, graph(10, 420, game->stackTiles.at(1))},
        {caseOfStack, graph(10, 395, game->stackTiles.at(2))},
        {caseOfRegisters, graph(160, 290, game->registerTiles.at(4))},
        {caseOfRegisters, graph(160, 380, game->registerTiles.at(8))},
    };
    const struct {
        const char* what;
        bool played;
        bool cleared;
    } rows[] = {
        {"fresh", false, false},
        {"under way", true, false},
        {"cleared", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        game->played = row.played;
        game->cleared = row.cleared;
        const std::vector<std::string> frame = boardCalls(*game);
        const auto at = [&](const std::string& call) {
            // Yields the call's index, or the frame's size when the call is absent, which the
            // ASSERT_LT below uses to detect a missing call.
            return std::find(frame.begin(), frame.end(), call) - frame.begin();
        };
        const auto end = static_cast<std::ptrdiff_t>(frame.size());
        for (const auto& [caseCall, tile] : tilesOnCases) {
            ASSERT_LT(at(tile), end) << tile << " is not drawn";
            EXPECT_LT(at(caseCall), at(tile)) << tile << " is hidden under its case";
        }
        const auto isText = [](const std::string& c) { return c.starts_with("DrawString"); };
        const auto isPicture = [](const std::string& c) { return c.starts_with("DrawGraph"); };
        const auto firstText = std::find_if(frame.begin(), frame.end(), isText) - frame.begin();
        // The reverse search is turned into a forward index; with no picture it becomes -1, and
        // with no text firstText is the size, so either case passes.
        const auto lastPicture =
            frame.rend() - std::find_if(frame.rbegin(), frame.rend(), isPicture) - 1;
        EXPECT_LT(lastPicture, firstText) << "a picture is drawn over a text";
        const auto shows = [&](const char* line) {
            return std::any_of(frame.begin(), frame.end(), [&](const std::string& c) {
                return isText(c) && c.find(traceQuoted(line)) != std::string::npos;
            });
        };
        EXPECT_TRUE(shows("Score:0"));
        EXPECT_EQ(shows("Congratulations!"), row.cleared);
        EXPECT_EQ(shows("Welcome Tavrel"), !row.played);
    }
}

// Rows include a score past 32 bits (4294967296 + 5 = 4294967301), the largest int64 and a seed
// near the largest uint32; each must be written in full.
TEST_F(DrawingTest, StatusLineWritesScoreAndSeedInFull) {
    auto game = makeGame();
    const struct {
        std::int64_t score;
        std::uint32_t seed;
        const char* scoreText;
        const char* seedText;
    } rows[] = {
        {0, 0, "Score:0", "[0]"},
        {57, 123, "Score:57", "[123]"},
        {4294967296 + 5, 999999, "Score:4294967301", "[999999]"},
        {std::numeric_limits<std::int64_t>::max(), 4294967294u, "Score:9223372036854775807",
         "[4294967294]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scoreText);
        game->score = row.score;
        // The seed is set through rnd, not on the game, so drawSeed reads it from there.
        rnd::setSeed(row.seed);
        game->drawScore();
        game->drawSeed();
        EXPECT_EQ(backend.take(), (std::vector{text(80, 430, row.scoreText, 0xFFFFFF),
                                               text(200, 430, row.seedText, 0xFFFFFF)}));
    }
}

TEST_F(DrawingTest, CongratulationBlock) {
    auto game = makeGame();
    game->drawCongratulations();
    EXPECT_EQ(backend.take(), (std::vector{
                                  text(80, 140, "Congratulations!", 0xFFFF00),
                                  text(100, 160, "[N] NewGame (New Seed)", 0xFFFFFF),
                                  text(100, 180, "[R] Retry (Same Seed)", 0xFFFFFF),
                                  text(100, 200, "[Q],[ESC] Quit", 0xBBBBBB),
                              }));
}

TEST_F(DrawingTest, WelcomeBlockShowsTheKeyMapNoticeUnderItsHeading) {
    auto game = makeGame();
    // A count, an error, and an empty notice that must draw no line.
    for (const char* notice : {"14 Keys Loaded", "Error in Line(4)", ""}) {
        SCOPED_TRACE(notice);
        game->notice = notice;
        game->drawWelcome();
        std::vector<std::string> expected{
            text(80, 40, "Welcome Tavrel", 0x00FF80),
            text(100, 60, "[H] Help (Commands)", 0xFFFFFF),
            text(100, 80, "[T] Tutorial", 0xFFFFFF),
            text(80, 120, "KeyConfig:", 0xAAFFAA),
        };
        // An empty notice leaves its line blank.
        if (*notice != '\0') expected.push_back(text(100, 140, notice, 0xFFFFFF));
        // The Quit line stays at y 260 whether or not the notice at y 140 is drawn.
        expected.push_back(text(100, 260, "[Q],[ESC] Quit", 0xBBBBBB));
        // The player's driver adds its lines in the free rows (the entry tests).
        EXPECT_EQ(backend.take(), expected);
    }
}

}  // namespace
}  // namespace viewtest
