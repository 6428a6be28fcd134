// The solver: finds a winning, or a high-scoring winning, line of moves for a
// position of any seed. Plans on its own compact board and its own copy of the
// seed's rolls; never touches the game's random source or draws anything.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "game/rules/rules.hpp"
#include "solver/board.hpp"

namespace solver {

// The next tile from a seed's generator, rolled as the game rolls it.
Code rollTile(std::mt19937& generator);

// A game at some point: the board, the score and the coming tiles, which follow
// from the seed and the number of rolls used.
class Position {
public:
    // The start of the seed's game, as the rules' restart leaves it.
    explicit Position(std::uint32_t seed);
    // A position part-way through the seed's game: the stream shows the rolls
    // that follow the first rollsUsed feeds and merges.
    Position(std::uint32_t seed, std::uint64_t rollsUsed, const Board& board, std::int64_t score,
             bool cleared);

    // One command character as a replay runs it: the moves and the restart;
    // every other character does nothing.
    void apply(char command);

    std::uint32_t seed() const { return seed_; }
    // Feeds and merges since the start: each used one roll.
    std::uint64_t rollsUsed() const { return rollsUsed_; }
    std::int64_t score() const { return score_; }
    bool cleared() const { return cleared_; }
    const Board& board() const { return board_; }
    // The coming tiles in feeding order, 0 the next one.
    Code stream(int place) const { return stream_[(head_ + place) % streamLength]; }
    // The seed's generator after the rolls of the stream: it rolls what comes next.
    const std::mt19937& generator() const { return generator_; }

private:
    void restart();
    Code takeStreamTile();

    std::uint32_t seed_;
    std::mt19937 generator_;
    std::array<Code, streamLength> stream_{};
    int head_ = 0;
    std::uint64_t rollsUsed_ = 0;
    Board board_;
    std::int64_t score_ = 0;
    bool cleared_ = false;
};

// The same game at the same point: seed, rolls used, score and board. Where the
// ring of the stream starts does not count.
bool samePosition(const Position& a, const Position& b);

// The position that these command characters reach from the seed's start.
Position positionAfter(std::uint32_t seed, std::string_view commands);

// A game's position, from the seed and the count of rolls that the game value
// holds; none when its stream does not show those rolls.
std::optional<Position> fromGame(const GameState& game);
std::optional<Position> fromGame(const SeededGame& game);

enum class Goal { win, score };

struct Options {
    Goal goal = Goal::score;
    int effort = 1;  // 1 and up: wider searches, more time
    // Zero: no limit. Otherwise the search returns its best once it has
    // enumerated this many boards' moves between feeds: work, not time, so
    // the answer is the same on every machine.
    std::uint64_t workLimit = 0;
    // When set from another thread, the search returns its best so far.
    const std::atomic<bool>* cancel = nullptr;
};

struct Solution {
    bool won = false;
    // The score after the line; with no win found, the position's own score.
    std::int64_t finalScore = 0;
    // Move characters from the position on; empty when no win was found.
    std::string line;
    // The most memory the search's tables held.
    std::size_t searchBytes = 0;
    // The boards whose moves between feeds it enumerated: its work, which
    // workLimit bounds.
    std::uint64_t work = 0;
};

Solution solve(const Position& position, const Options& options);

// The work a hint's search may take in the game: some twenty times what a
// quick search needs by its own bounds. It only stops one that would look like
// a hang to a player; cut off earlier, it would report a win as missing.
inline constexpr std::uint64_t hintWorkLimit = 500'000;

}  // namespace solver
