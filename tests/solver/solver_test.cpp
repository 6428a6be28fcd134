// The solver's compact rules against the game's own, move for move, and its
// lines played on the game object: every win it hands out must be one.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/rules/rules.hpp"
#include "game/tavrel.hpp"
#include "rnd/rnd.hpp"
#include "solver/solver.hpp"
#include "tests/support/headless_game.hpp"

namespace {

// Everything the moves touch, in one text, so a difference shows as a diff.
std::string describe(const GameState& game) {
    std::string text = "score " + std::to_string(game.score) + " cleared " +
                       std::to_string(game.cleared) + " rolls " +
                       std::to_string(game.rollsDrawn - Tavrel::streamLength) + "\nstack";
    for (int i = 0; i < game.stackCount; ++i) text += ' ' + std::to_string(game.stack[i]);
    text += "\nregisters";
    for (Tile tile : game.registers) text += ' ' + std::to_string(tile);
    text += "\nstream";
    for (int i = 0; i < Tavrel::streamLength; ++i) {
        text += ' ' + std::to_string(game.stream[(game.streamHead + i) % Tavrel::streamLength]);
    }
    return text + '\n';
}

std::string describe(const solver::Position& position) {
    const solver::Board& board = position.board();
    std::string text = "score " + std::to_string(position.score()) + " cleared " +
                       std::to_string(position.cleared()) + " rolls " +
                       std::to_string(position.rollsUsed()) + "\nstack";
    for (int i = 0; i < board.count; ++i) text += ' ' + std::to_string(solver::tileOf(board.at(i)));
    text += "\nregisters";
    for (solver::Code code : board.registers) text += ' ' + std::to_string(solver::tileOf(code));
    text += "\nstream";
    for (int i = 0; i < solver::streamLength; ++i) {
        text += ' ' + std::to_string(solver::tileOf(position.stream(i)));
    }
    return text + '\n';
}

class Solver : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game = testsupport::makeHeadlessGame().release(); }
    static void TearDownTestSuite() { delete game; }

    // Plays the commands on the game and on the solver's position side by side;
    // fails at the first move after which they differ.
    static void playBoth(std::uint32_t seed, const std::string& commands) {
        testsupport::startFrom(*game, seed);
        solver::Position position(seed);
        SeededGame plain(seed);
        ASSERT_EQ(describe(position), describe(*game)) << "seed " << seed << " at the start";
        for (std::size_t i = 0; i < commands.size(); ++i) {
            testsupport::applyCommands(*game, commands.substr(i, 1));
            position.apply(commands[i]);
            plain.run(commands[i]);
            ASSERT_EQ(describe(position), describe(*game))
                << "seed " << seed << ", after the commands " << commands.substr(0, i + 1);
            ASSERT_EQ(describe(plain.state()), describe(*game))
                << "the plain rules, seed " << seed << ", after " << commands.substr(0, i + 1);
            // The game's own count of its rolls is the random source's.
            ASSERT_EQ(game->rollsDrawn, rnd::drawsSinceSeeding()) << commands.substr(0, i + 1);
            ASSERT_EQ(game->seed, rnd::getSeed());
        }
        const auto fromPlain = solver::fromGame(plain);
        ASSERT_TRUE(fromPlain.has_value()) << "seed " << seed << ", commands " << commands;
        ASSERT_EQ(describe(*fromPlain), describe(position)) << "seed " << seed;
        const auto fromGame = solver::fromGame(*game);
        ASSERT_TRUE(fromGame.has_value()) << "seed " << seed << ", commands " << commands;
        ASSERT_EQ(describe(*fromGame), describe(position)) << "seed " << seed;
    }

    static inline Tavrel* game = nullptr;
};

TEST_F(Solver, FollowsTheGamesRulesMoveForMoveInRandomGames) {
    std::mt19937 chooser(1313);
    // Mostly moves, merges and feeds weighted up so that tiles grow; a few
    // restarts and bytes that do nothing.
    const std::string alphabet = "1234567893455555222222966R8xH";
    for (int round = 0; round < 150; ++round) {
        const std::uint32_t seed = chooser() % 0xFFFFFFFFu;
        std::string commands;
        for (std::size_t n = chooser() % 3000; n > 0; --n) {
            const char c = alphabet[chooser() % alphabet.size()];
            if (c != 'R' || chooser() % 30 == 0) commands += c;
        }
        playBoth(seed, commands);
        if (HasFatalFailure()) return;
    }
}

TEST_F(Solver, FollowsTheGamesRulesAlongWinsAndPastThem) {
    // Solver lines reach the big tiles, the winning merge and the cleared
    // game, which random play never does; random moves go on from their middle
    // and from their end, where every move must do nothing.
    std::mt19937 chooser(2048);
    for (std::uint32_t seed : {0u, 7u, 99u, 4000000000u}) {
        const solver::Solution solution =
            solver::solve(solver::Position(seed), {solver::Goal::win, 1, {}, nullptr});
        ASSERT_TRUE(solution.won) << "seed " << seed;
        std::string wander;
        for (int i = 0; i < 300; ++i) wander += "123456795"[chooser() % 9];
        playBoth(seed, solution.line + wander);
        playBoth(seed, solution.line.substr(0, solution.line.size() / 2) + wander);
        if (HasFatalFailure()) return;
    }
}

TEST_F(Solver, ReadsTheGamesPositionAfterRestartsAndTypedSeeds) {
    struct Row {
        const char* what;
        std::uint32_t seed;
        std::string commands;
    };
    const Row rows[] = {
        {"the start", 5, ""},
        {"mid-game", 5, "222296357222"},
        {"after a restart", 5, "2222963R2296"},
        {"a typed seed past the ones the game picks", 3000000000u, "22296355"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Typing a seed sets it and restarts, as startFrom does.
        testsupport::startFrom(*game, 11);
        testsupport::applyCommands(*game, "2222");
        testsupport::startFrom(*game, row.seed);
        testsupport::applyCommands(*game, row.commands);
        const auto position = solver::fromGame(*game);
        ASSERT_TRUE(position.has_value());
        EXPECT_EQ(position->seed(), row.seed);
        EXPECT_EQ(describe(*position), describe(solver::positionAfter(row.seed, row.commands)));
    }
    // A roll count or seed that the stream does not show is refused, not guessed.
    testsupport::startFrom(*game, 5);
    testsupport::applyCommands(*game, "2222");
    const GameState shown = *game;
    EXPECT_TRUE(solver::fromGame(shown).has_value());
    const struct {
        const char* what;
        void (*change)(GameState&);
    } wrong[] = {
        {"one roll more", [](GameState& g) { ++g.rollsDrawn; }},
        {"another seed", [](GameState& g) { g.seed = 6; }},
        {"fewer rolls than the stream holds", [](GameState& g) { g.rollsDrawn = 3; }},
    };
    for (const auto& row : wrong) {
        GameState changed = shown;
        row.change(changed);
        EXPECT_FALSE(solver::fromGame(changed).has_value()) << row.what;
    }
}

TEST_F(Solver, LinesClearTheGameWithTheScoreTheSolverGives) {
    struct Row {
        std::uint32_t seed;
        std::string from;
        solver::Goal goal;
    };
    const Row rows[] = {
        {1, "", solver::Goal::win},         {2, "", solver::Goal::win},
        {123456, "", solver::Goal::win},    {999999, "", solver::Goal::score},
        {31, "2222963", solver::Goal::win}, {31, "222296357R22", solver::Goal::score},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("seed " + std::to_string(row.seed) + ", from " + row.from);
        const solver::Solution solution =
            solver::solve(solver::positionAfter(row.seed, row.from), {row.goal, 1, 0, nullptr});
        ASSERT_TRUE(solution.won);
        EXPECT_EQ(solution.line.find_first_not_of("12345679"), std::string::npos);
        testsupport::startFrom(*game, row.seed);
        testsupport::applyCommands(*game, row.from);
        testsupport::applyCommands(*game, solution.line);
        EXPECT_TRUE(game->cleared);
        EXPECT_EQ(game->score, solution.finalScore);
        // The last move is the winning merge: the line stops where the game does.
        EXPECT_EQ(solution.line.back(), '5');
    }
}

TEST_F(Solver, PlayingOnKeepsSix1024sBesideTheWin) {
    for (std::uint32_t seed : {3u, 4u}) {
        const auto start = solver::Position(seed);
        const auto quick = solver::solve(start, {solver::Goal::win, 1, {}, nullptr});
        const auto best = solver::solve(start, {solver::Goal::score, 1, {}, nullptr});
        ASSERT_TRUE(quick.won && best.won);
        // Keeping 1024s for the doubling multiplies the score several times over;
        // a beam that dies early keeps fewer, and one that never widens where
        // the stack is crowded rarely gets to six.
        const solver::Board end = solver::positionAfter(seed, best.line).board();
        int kept = 0;
        for (int i = 0; i < end.count; ++i) kept += solver::tileOf(end.at(i)) == 1024;
        EXPECT_GE(kept, 6) << "seed " << seed;
        EXPECT_GT(best.finalScore, 4 * quick.finalScore) << "seed " << seed;
    }
}

// A seed's line is the same on every system and machine: the page, Windows
// and Linux watch the same game. Pinned by its length, score and a hash (FNV-1a)
// of the whole line; a deliberate change to the search changes these rows.
TEST_F(Solver, LinesOfASeedArePinned) {
    const auto hashOf = [](const std::string& line) {
        std::uint64_t hash = 0xCBF29CE484222325ull;
        for (unsigned char c : line) hash = (hash ^ c) * 0x100000001B3ull;
        return hash;
    };
    const struct {
        solver::Goal goal;
        std::uint32_t seed;
        std::size_t moves;
        std::int64_t score;
        std::uint64_t hash;
    } rows[] = {
        {solver::Goal::win, 3, 5227, 14862, 0x1BC12795210C0E80ull},
        {solver::Goal::win, 999999, 5112, 15148, 0x9AB2B16DC24D7B1Aull},
        // what --play and ?play= watch
        {solver::Goal::score, 3, 15344, 76396, 0x91DA88953F93A956ull},
        {solver::Goal::score, 4, 14458, 75528, 0x7E02D41FD9541565ull},
        {solver::Goal::score, 123, 15006, 75912, 0x9B8448F7B25D4698ull},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("seed " + std::to_string(row.seed));
        const auto solution = solver::solve(solver::Position(row.seed), {row.goal, 1, 0, nullptr});
        EXPECT_EQ(solution.line.size(), row.moves);
        EXPECT_EQ(solution.finalScore, row.score);
        EXPECT_EQ(hashOf(solution.line), row.hash);
    }
}

// A hint's search is bounded by work, not time: on a slow machine it finds
// what a fast one does, and a limit below the work a win needs finds none.
TEST_F(Solver, AWorkLimitStopsAtTheSameBoardEverywhere) {
    const solver::Position start(3);
    const auto free = solver::solve(start, {solver::Goal::win, 1, 0, nullptr});
    ASSERT_TRUE(free.won);
    const auto enough = solver::solve(start, {solver::Goal::win, 1, free.work, nullptr});
    EXPECT_EQ(enough.line, free.line);
    const auto half = solver::solve(start, {solver::Goal::win, 1, free.work / 2, nullptr});
    EXPECT_FALSE(half.won);
    EXPECT_GE(half.work, free.work / 2);
    EXPECT_LT(half.work, free.work);
}

TEST_F(Solver, SaysHonestlyWhenItFoundNoWin) {
    const solver::Position start(8);
    std::atomic<bool> cancelled = true;
    const auto stopped = solver::solve(start, {solver::Goal::win, 1, {}, &cancelled});
    EXPECT_FALSE(stopped.won);
    EXPECT_EQ(stopped.line, "");
    EXPECT_EQ(stopped.finalScore, start.score());

    // A game already won needs no move.
    const auto won = solver::solve(start, {solver::Goal::win, 1, {}, nullptr});
    const auto cleared = solver::positionAfter(8, won.line);
    const auto nothingLeft = solver::solve(cleared, {solver::Goal::score, 1, {}, nullptr});
    EXPECT_TRUE(nothingLeft.won);
    EXPECT_EQ(nothingLeft.line, "");
    EXPECT_EQ(nothingLeft.finalScore, won.finalScore);
}

}  // namespace
