// The moves, rolls and scoring: on the rules' plain value, and through the
// game object that is built on it.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.hpp"
#include "reference_rules.hpp"
#include "tests/support/headless_game.hpp"

namespace {

using rulestest::ReferenceRolls;

// The game object, for what it adds to the rules: the command dispatch, the
// game's own random source and its restart.
class GameObject : public ::testing::Test {
protected:
    // Each test gets its own game object, built before the test body runs.
    std::unique_ptr<Tavrel> game = testsupport::makeHeadlessGame();

    // The seed must be set before reset(), because the restart fills the stream from the random
    // source. Afterwards the game matches a plain value started from the same seed.
    void start(std::uint32_t seed) {
        rnd::setSeed(seed);
        game->reset();
    }
    // Each character goes to the game's command dispatch as one command, in order.
    void play(const std::string& commands) {
        for (char c : commands) runCommand(*game, c);
    }
};

// The plain value's counterpart of the fixture's play: each character is one command to
// SeededGame::run.
void play(SeededGame& game, const std::string& commands) {
    for (char c : commands) game.run(c);
}

// Only the first stackCount places are tiles; storage past the count may hold stale tiles after
// pops or restarts. For example, 3 tiles in storage of 10 give a vector of 3.
std::vector<Tile> stackTiles(const GameState& game) {
    return {game.stack.begin(), game.stack.begin() + game.stackCount};
}

// Tiles are compared as text such as "1 4 ", so a failure prints both stacks readably.
std::string show(const std::vector<Tile>& tiles) {
    std::string text;
    for (Tile tile : tiles) text += std::to_string(tile) + " ";
    return text;
}

TEST(Rules, NewTileSplitsTheRollRange) {
    struct Row {
        std::uint32_t roll;
        Tile tile;
    };
    // Each band's first and last roll: 0–63 give 8, 64–191 give 4, 192–447 give 2, and 448–999
    // give 1.
    const Row rows[] = {{0, 8}, {63, 8}, {64, 4}, {191, 4}, {192, 2}, {447, 2}, {448, 1}, {999, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE("roll " + std::to_string(row.roll));
        std::uint32_t seed = 0;
        while (ReferenceRolls(seed).roll() != row.roll) ++seed;
        EXPECT_EQ(SeededRolls(seed).newTile(), row.tile);
    }
}

// The game object draws from the game's random source and keeps the roll
// for the screen.
TEST_F(GameObject, NewTileDrawsFromTheSeedAndKeepsTheRoll) {
    // 4294967294 is the largest seed used. All ones would ask for an unpredictable seed instead of
    // a fixed one.
    for (std::uint32_t seed : {0u, 7u, 4294967294u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rnd::setSeed(seed);
        ReferenceRolls rolls(seed);
        const std::uint32_t roll = rolls.roll();
        // After each setSeed the game's first tile must equal the plain rolls' first tile.
        EXPECT_EQ(game->newTile(), SeededRolls(seed).newTile());
        // lastRoll keeps the raw roll of 0 to 999, not the tile it became.
        EXPECT_EQ(game->lastRoll, static_cast<std::int32_t>(roll));
    }
}

// The ten tiles fill places 0 to 9 in roll order, whatever the head. The head of 4 is left where
// it was.
TEST(Rules, FillStreamRollsTenPlacesInOrderAndKeepsTheHead) {
    GameState game;
    game.streamHead = 4;
    SeededRolls seeded(2024);
    rules::fillStream(game, seeded);
    ReferenceRolls rolls(2024);
    for (int place = 0; place < GameState::streamLength; ++place)
        EXPECT_EQ(game.stream[place], rolls.tile()) << "place " << place;
    EXPECT_EQ(game.streamHead, 4);
}

// A board before a move; the stream is always `fixedStream`.
struct Board {
    // Listed bottom first, so the last element is the top that pops take.
    std::vector<Tile> stack;
    // 0 marks an empty register.
    std::array<Tile, 3> registers{};
    // The default of 10 lets a push or pop show its cost of 2 (10 becomes 8) and a feed its gain
    // of 5 (10 becomes 15).
    std::int64_t score = 10;
    bool cleared = false;
    // The stream place the next feed or merge takes from, 0 to 9.
    int head = 0;
};

// Every row starts from this stream, so a feed at head h takes fixedStream[h]. For example, head 3
// gives 1 and head 9 gives 1.
constexpr std::array<Tile, 10> fixedStream{8, 4, 2, 1, 1, 2, 4, 8, 2, 1};

struct MoveRow {
    const char* what;
    Board before;
    char command;
    std::optional<Board> after;  // none: the move changes nothing at all
};

// Sixteen tiles is the stack's limit. fullThenTwo is full with a 2 on top, so a push, pop or feed
// at the limit can be told apart by the top tile.
const std::vector<Tile> full(16, 1);
const std::vector<Tile> fullThenTwo = [] {
    std::vector<Tile> tiles(15, 1);
    tiles.push_back(2);
    return tiles;
}();

// Worked numbers from the rows. Push and pop cost 2, floored at 0: score 3 leaves 1, score 1
// leaves 0. A feed adds 5 and advances the head modulo 10, so head 9 wraps to 0. A merge doubles
// the lower register and clears the other. It adds half the result once the result reaches 8: 4+4
// gives 8, so 10 becomes 14; 1+1 gives 2 and adds nothing. A merge always advances the head.
// Forming 2048 doubles the score after the bonus, so 7 becomes (7+1024)*2, and it sets cleared.
const MoveRow moveRows[] = {
    // push: '7', '4', '1' move registers 0, 1, 2 onto the stack
    {"push register 0", {{1}, {4, 0, 0}}, '7', Board{{1, 4}, {0, 0, 0}, 8}},
    {"push register 1", {{}, {0, 2, 0}}, '4', Board{{2}, {0, 0, 0}, 8}},
    {"push register 2 onto 15 tiles",
     {std::vector<Tile>(15, 1), {0, 0, 2}},
     '1',
     Board{fullThenTwo, {0, 0, 0}, 8}},
    {"push onto 16 tiles", {full, {4, 0, 0}}, '7', std::nullopt},
    {"push an empty register", {{1}, {0, 4, 4}}, '7', std::nullopt},
    {"push when cleared", {{}, {2048, 0, 2}, 10, true}, '1', std::nullopt},
    {"push with score 1 floors at 0", {{}, {4, 0, 0}, 1}, '7', Board{{4}, {0, 0, 0}, 0}},
    {"push with score 0 stays 0", {{}, {4, 0, 0}, 0}, '7', Board{{4}, {0, 0, 0}, 0}},
    {"push with score 2 reaches 0", {{}, {4, 0, 0}, 2}, '7', Board{{4}, {0, 0, 0}, 0}},
    {"push with score 3 leaves 1", {{}, {4, 0, 0}, 3}, '7', Board{{4}, {0, 0, 0}, 1}},

    // pop: '9', '6', '3' move the stack's top into registers 0, 1, 2
    {"pop into register 0", {{1, 2}}, '9', Board{{1}, {2, 0, 0}, 8}},
    {"pop into register 1", {{1, 2}, {4, 0, 8}}, '6', Board{{1}, {4, 2, 8}, 8}},
    {"pop into register 2 from 16 tiles",
     {fullThenTwo},
     '3',
     Board{std::vector<Tile>(15, 1), {0, 0, 2}, 8}},
    {"pop the last tile", {{2048}, {}, 1}, '9', Board{{}, {2048, 0, 0}, 0}},
    {"pop from an empty stack", {{}, {0, 0, 0}}, '9', std::nullopt},
    {"pop into a full register", {{1, 2}, {0, 0, 4}}, '3', std::nullopt},
    {"pop when cleared", {{1}, {0, 2048, 0}, 10, true}, '9', std::nullopt},

    // feed: '2' takes the stream's next tile onto the stack
    {"feed an empty stack", {{}}, '2', Board{{8}, {0, 0, 0}, 15, false, 1}},
    {"feed from head 3", {{4}, {}, 0, false, 3}, '2', Board{{4, 1}, {0, 0, 0}, 5, false, 4}},
    {"feed from head 9 wraps to 0", {{}, {}, 10, false, 9}, '2', Board{{1}, {0, 0, 0}, 15}},
    {"feed the 16th tile",
     {std::vector<Tile>(15, 1), {}, 10, false, 2},
     '2',
     Board{fullThenTwo, {0, 0, 0}, 15, false, 3}},
    {"feed onto 16 tiles", {full}, '2', std::nullopt},
    {"feed while register 0 holds a tile", {{}, {1, 0, 0}}, '2', std::nullopt},
    {"feed while register 2 holds a tile", {{}, {0, 0, 8}}, '2', std::nullopt},
    {"feed when cleared", {{}, {}, 10, true}, '2', std::nullopt},

    // merge: '5' merges the first equal pair of 0 and 1, 0 and 2, 1 and 2
    {"merge 4 4 4 takes pair 0 and 1", {{}, {4, 4, 4}}, '5', Board{{}, {8, 0, 4}, 14, false, 1}},
    {"merge 2 4 4 takes pair 1 and 2", {{}, {2, 4, 4}}, '5', Board{{}, {2, 8, 0}, 14, false, 1}},
    {"merge 2 0 2 takes pair 0 and 2", {{}, {2, 0, 2}}, '5', Board{{}, {4, 0, 0}, 10, false, 1}},
    {"merge 0 16 16 lands in register 1",
     {{}, {0, 16, 16}},
     '5',
     Board{{}, {0, 32, 0}, 26, false, 1}},
    {"merge 1 1 0 forms 2, scores nothing, still burns a tile",
     {{1}, {1, 1, 0}, 10, false, 6},
     '5',
     Board{{1}, {2, 0, 0}, 10, false, 7}},
    {"merge at head 9 wraps to 0", {{}, {0, 64, 64}, 0, false, 9}, '5', Board{{}, {0, 128, 0}, 64}},
    {"merge with no registers", {{}, {0, 0, 0}}, '5', std::nullopt},
    {"merge 0 0 2: empty registers never pair", {{}, {0, 0, 2}}, '5', std::nullopt},
    {"merge 1 2 4", {{}, {1, 2, 4}}, '5', std::nullopt},
    {"merge when cleared", {{}, {4, 4, 0}, 10, true}, '5', std::nullopt},
    {"merge 1024 1024 8 clears",
     {{}, {1024, 1024, 8}, 7},
     '5',
     Board{{}, {2048, 0, 8}, (7 + 1024) * 2, true, 1}},
    {"merge 8 1024 1024 clears in register 1",
     {{}, {8, 1024, 1024}, 0},
     '5',
     Board{{}, {8, 2048, 0}, 2048, true, 1}},

    // commands that are no moves
    {"'8' does nothing", {{1}, {1, 1, 0}}, '8', std::nullopt},
    {"lower case does nothing", {{1}, {1, 1, 0}}, 'r', std::nullopt},
};

// Storage is rounded up to a multiple of ten, as the game grows it: 0 tiles give 0, 1 gives 10 and
// 15 give 20. played is cleared so that a true afterwards shows the move took effect.
void setBoard(GameState& game, const Board& board) {
    game.stack = board.stack;
    game.stack.resize((board.stack.size() + 9) / 10 * 10);
    game.stackCount = static_cast<std::int32_t>(board.stack.size());
    game.registers = board.registers;
    game.stream = fixedStream;
    game.streamHead = board.head;
    game.score = board.score;
    game.cleared = board.cleared;
    game.played = false;
}

// The board the row expects after its move; a move that rolled puts the seed's
// first tile in the place it took from the stream.
void expectRowOutcome(const GameState& game, const MoveRow& row, std::uint32_t seed) {
    // A row with no board after must leave the board as it was.
    const Board& after = row.after ? *row.after : row.before;
    EXPECT_EQ(show(stackTiles(game)), show(after.stack));
    EXPECT_EQ(game.registers, after.registers);
    EXPECT_EQ(game.score, after.score);
    EXPECT_EQ(game.cleared, after.cleared);
    EXPECT_EQ(game.played, row.after.has_value());
    EXPECT_EQ(game.streamHead, after.head);
    // A head that moved means one place was taken. The game refilled that place, at the old head,
    // with the seed's first tile, because the source was seeded just before the move.
    std::array<Tile, 10> expectedStream = fixedStream;
    if (after.head != row.before.head)
        expectedStream[row.before.head] = ReferenceRolls(seed).tile();
    EXPECT_EQ(game.stream, expectedStream);
}

// The game object's dispatch makes the same moves, with the game's own source.
TEST_F(GameObject, MovesByTheCommandTable) {
    constexpr std::uint32_t seed = 99;
    for (const MoveRow& row : moveRows) {
        SCOPED_TRACE(std::string(row.what) + ", command " + row.command);
        setBoard(*game, row.before);
        // Reseeding for every row makes any roll the move takes the seed's first one.
        rnd::setSeed(seed);
        runCommand(*game, row.command);
        expectRowOutcome(*game, row, seed);

        // The game's next draw shows how many rolls the move used. It is the seed's second roll
        // after one roll, or the first roll after none.
        ReferenceRolls rolls(seed);
        if (row.after && row.after->head != row.before.head) rolls.roll();
        EXPECT_EQ(rnd::next(1000), rolls.roll()) << "a tile was rolled that should not be, or none";
    }
}

// The rows on the rules' plain value with a seed's rolls of its own: no game
// object, back end, key map, random module or working folder.
TEST(Rules, MovesByTheCommandTable) {
    constexpr std::uint32_t seed = 99;
    for (const MoveRow& row : moveRows) {
        SCOPED_TRACE(std::string(row.what) + ", command " + row.command);
        GameState game;
        setBoard(game, row.before);
        SeededRolls rolls(seed);
        // '8' and 'r' map to no move, so their rows leave the fresh board untouched.
        if (const std::optional<MoveCommand> move = moveOf(row.command)) {
            rules::makeMove(game, rolls, *move);
        }
        expectRowOutcome(game, row, seed);
        const bool rolled = row.after && row.after->head != row.before.head;
        // Exactly one roll for a move that took from the stream, and none otherwise.
        EXPECT_EQ(rolls.drawn(), rolled ? 1u : 0u);
        EXPECT_EQ(game.rollsDrawn, rolls.drawn()) << "the value's own count of its rolls";
    }
}

TEST(Rules, StackStorageGrowsByTenAndNeverShrinks) {
    SeededGame seeded(1);
    const GameState& game = seeded.state();
    // The first feed grows storage from 0 to 10, and the eleventh grows it to 20.
    const std::size_t storageAfterFeed[] = {10, 10, 10, 10, 10, 10, 10, 10,
                                            10, 10, 20, 20, 20, 20, 20, 20};
    for (std::size_t storage : storageAfterFeed) {
        const int count = game.stackCount;
        play(seeded, "2");
        EXPECT_EQ(game.stackCount, count + 1);
        EXPECT_EQ(game.stack.size(), storage) << "after feed " << count + 1;
    }
    // The 17th feed is refused at the 16-tile limit, so neither the count nor the score moves.
    const std::int64_t score = game.score;
    play(seeded, "2");
    EXPECT_EQ(game.stackCount, 16) << "a 17th feed";
    EXPECT_EQ(game.score, score);

    play(seeded, "9");
    EXPECT_EQ(game.stack.size(), 20u) << "after a pop";
    // Restarting empties the stack by count only, so storage stays at 20.
    seeded.restart();
    EXPECT_EQ(game.stack.size(), 20u) << "after a restart";
    // After the restart the head is back at 0, so the next feed takes stream[0]. Only that tile
    // counts, even though old tiles lie behind it in storage.
    const Tile next = game.stream[0];
    play(seeded, "2");
    EXPECT_EQ(game.stack.size(), 20u) << "feeding into old storage";
    EXPECT_EQ(stackTiles(game), std::vector<Tile>{next});
}

// Two feeds, a pop, a refused feed, a second pop, a merge and a push back,
// board by board, from a stream that starts 1, 1, 2; r1, r2, r3 are the
// eleventh to thirteenth rolls of the seed, written -1, -2, -3.
TEST(Rules, FeedsPopsAMergeAndAPushBackBoardByBoard) {
    // The lowest seed whose first three tiles are 1, 1 and 2, which fill stream places 0 to 2.
    const std::uint32_t seed = rulestest::seedStartingWith({1, 1, 2});
    SeededGame seeded(seed);
    const GameState& game = seeded.state();
    ReferenceRolls rolls(seed);
    // The first ten tiles filled the stream, so they are skipped. The next three are the tiles
    // that refill the places taken.
    for (int i = 0; i < 10; ++i) rolls.tile();
    // r[0] is unused padding, so that a stream entry of -k reads r[k].
    const Tile r[] = {0, rolls.tile(), rolls.tile(), rolls.tile()};

    struct Step {
        char command;
        std::vector<Tile> stack;
        std::array<Tile, 3> registers;
        std::array<Tile, 3> stream;
        int head;
        std::int64_t score;
    };
    // Feeds score 5 each (5, then 10), and the pop costs 2 (8). The fourth command is a feed
    // refused while register 0 holds a tile, so nothing changes. The push that follows, '6', costs
    // 2 (6). The merge of 1 and 1 makes 2: it adds no score but takes place 2, which r3 refills.
    // The final push costs 2 (4).
    const Step steps[] = {
        {'2', {1}, {0, 0, 0}, {-1, 1, 2}, 1, 5},   {'2', {1, 1}, {0, 0, 0}, {-1, -2, 2}, 2, 10},
        {'9', {1}, {1, 0, 0}, {-1, -2, 2}, 2, 8},  {'2', {1}, {1, 0, 0}, {-1, -2, 2}, 2, 8},
        {'6', {}, {1, 1, 0}, {-1, -2, 2}, 2, 6},   {'5', {}, {2, 0, 0}, {-1, -2, -3}, 3, 6},
        {'7', {2}, {0, 0, 0}, {-1, -2, -3}, 3, 4},
    };
    // This confirms the seed search gave the stream the steps assume.
    EXPECT_EQ((std::array{game.stream[0], game.stream[1], game.stream[2]}),
              (std::array<Tile, 3>{1, 1, 2}));
    int number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++number) + ", command " + step.command);
        seeded.run(step.command);
        EXPECT_EQ(show(stackTiles(game)), show(step.stack));
        EXPECT_EQ(game.registers, step.registers);
        for (int place = 0; place < 3; ++place) {
            const Tile expected =
                step.stream[place] < 0 ? r[-step.stream[place]] : step.stream[place];
            EXPECT_EQ(game.stream[place], expected) << "stream place " << place;
        }
        EXPECT_EQ(game.streamHead, step.head);
        EXPECT_EQ(game.score, step.score);
        // played stays true through the refused feed, since it was set by earlier steps.
        EXPECT_TRUE(game.played);
    }
}

bool isTile(Tile value) {
    // value & (value - 1) is zero only for powers of two. For example, 8 & 7 is 0, but 6 & 5 is 4.
    return value >= 1 && value <= GameState::winningTile && (value & (value - 1)) == 0;
}

// Every invariant of the game state, as text naming the first one broken.
std::string brokenInvariant(const GameState& game) {
    if (game.stackCount < 0 || game.stackCount > 16) return "stack count out of 0 to 16";
    const std::size_t storage = game.stack.size();
    // Growth by ten with a limit of 16 tiles allows only these lengths.
    if (storage != 0 && storage != 10 && storage != 20) return "storage length not 0, 10 or 20";
    if (storage < static_cast<std::size_t>(game.stackCount)) return "storage shorter than stack";
    for (int i = 0; i < game.stackCount; ++i)
        if (!isTile(game.stack[i])) return "stack place " + std::to_string(i) + " holds no tile";
    for (Tile value : game.registers)
        if (value != 0 && !isTile(value)) return "register holds " + std::to_string(value);
    // The stream holds only new tiles, which are always 8, 4, 2 or 1.
    for (Tile value : game.stream)
        if (value != 1 && value != 2 && value != 4 && value != 8)
            return "stream holds " + std::to_string(value);
    if (game.streamHead < 0 || game.streamHead > 9) return "stream head out of 0 to 9";
    if (game.score < 0) return "negative score";
    // A merge leaves its result in the lower register of the pair. A 2048 can therefore sit only
    // in register 0 or 1.
    if (game.cleared && game.registers[0] != 2048 && game.registers[1] != 2048)
        return "cleared without 2048 in register 0 or 1";
    // An empty string means every invariant holds.
    return "";
}

// A long random game: after every command the invariants hold, and the stream
// read from its head shows rolls k + 1 to k + 10, k counting the feeds and
// merges that took effect since the last start.
TEST(Rules, LongRandomGameKeepsEveryInvariant) {
    constexpr std::uint32_t seed = 4711;
    SeededGame seeded(seed);
    const GameState& game = seeded.state();
    std::vector<Tile> rolledTiles;
    ReferenceRolls rolls(seed);
    // Reference tiles are drawn lazily and cached. number counts from 1.
    auto rolledTile = [&](std::size_t number) {
        while (rolledTiles.size() < number) rolledTiles.push_back(rolls.tile());
        return rolledTiles[number - 1];
    };
    // The count of feeds and merges that took effect; each one moves the head by exactly one
    // place.
    std::size_t taken = 0;

    std::mt19937 chooser(1);
    // '9' is listed twice, so pops come twice as often as each other move.
    const std::string commands = "1234567899";
    for (int step = 0; step < 100000; ++step) {
        // Roughly one step in 3000 restarts. Otherwise a second draw picks the command.
        const char command = chooser() % 3000 == 0 ? 'R' : commands[chooser() % commands.size()];
        const int head = game.streamHead;
        seeded.run(command);
        // A restart refills the stream from the seed's first ten tiles, so the count and the
        // reference both start over.
        if (command == 'R') {
            taken = 0;
            rolledTiles.clear();
            rolls = ReferenceRolls(seed);
        } else if (game.streamHead != head) {
            ++taken;
        }
        const std::string broken = brokenInvariant(game);
        ASSERT_EQ(broken, "") << "step " << step << ", command " << command;
        std::array<Tile, 10> fromHead, expected;
        for (int i = 0; i < GameState::streamLength; ++i) {
            // The stream is read from its head. The initial fill holds tiles 1 to 10, and each
            // take refills the place taken with the next tile. For example, after 3 takes the head
            // is 3 and reading from it gives tiles 4 to 13.
            fromHead[i] = game.stream[(game.streamHead + i) % 10];
            expected[i] = rolledTile(taken + 1 + i);
        }
        ASSERT_EQ(fromHead, expected) << "step " << step << ", command " << command;
    }
}

// The rules' own comparison, and whether the game was played.
bool samePlay(const GameState& a, const GameState& b) {
    return rules::sameBoard(a, b) && a.played == b.played;
}

// The game object, its restart and its seed entry play a seed's game move for
// move as the plain value does.
TEST_F(GameObject, SameSeedAndMovesGiveThePlainValuesGame) {
    std::mt19937 chooser(8);
    std::string commands;
    // The commands are only the characters '1' to '9', so neither game restarts mid-run.
    for (int i = 0; i < 3000; ++i) commands += static_cast<char>('1' + chooser() % 9);

    for (std::uint32_t seed : {0u, 31337u, 999998u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The plain value's state after every command is recorded as the expected board, move by
        // move.
        SeededGame plain(seed);
        const GameState fresh = plain.state();
        std::vector<GameState> expected;
        for (char c : commands) {
            plain.run(c);
            expected.push_back(plain.state());
        }

        start(seed);
        EXPECT_TRUE(samePlay(*game, fresh));
        for (std::size_t i = 0; i < commands.size(); ++i) {
            play(std::string(1, commands[i]));
            ASSERT_TRUE(samePlay(*game, expected[i])) << "move " << i;
        }
        // Restarting takes the seed again, wherever the game stood.
        game->reset();
        EXPECT_TRUE(samePlay(*game, fresh));
        // Reset must not pick a new seed.
        EXPECT_EQ(rnd::getSeed(), seed);
        play(commands);
        EXPECT_TRUE(samePlay(*game, expected.back()));
    }
}

TEST_F(GameObject, ResetMakesAClearedGameFreshAgain) {
    start(12);
    const GameState fresh = *game;
    play("22");
    // The board is set directly so that the next merge forms 2048. The two feeds scored 10 first.
    game->registers = {1024, 1024, 0};
    game->stackCount = 0;
    play("5");
    ASSERT_TRUE(game->cleared);

    game->reset();
    EXPECT_TRUE(samePlay(*game, fresh));
    play("2");
    EXPECT_EQ(game->stackCount, 1) << "a feed after reset";
    // A score of 5 after one feed shows the reset also zeroed the score.
    EXPECT_EQ(game->score, 5);
}

}  // namespace
