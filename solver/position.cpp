// The solver's position: the game's rules on the compact board, with the seed's
// rolls drawn as the game draws them (the random source's seeding step).
#include <algorithm>

#include "game/rules/commands.hpp"
#include "game/rules/move_areas.hpp"
#include "game/rules/rules.hpp"
#include "game/rules/tile_of_roll.hpp"
#include "rnd/rnd.hpp"
#include "solver/solver.hpp"

namespace solver {

Code rollTile(std::mt19937& generator) { return codeOf(tileOfRoll(generator() % rollRange)); }

namespace {

// The rules' own restart of the seed's game, packed; it always shows the
// seed's first rolls, so value() never throws.
Position startOf(std::uint32_t seed) { return fromGame(SeededGame(seed)).value(); }

}  // namespace

Position::Position(std::uint32_t seed) : Position(startOf(seed)) {}

Position::Position(std::uint32_t seed, std::uint64_t rollsUsed, const Board& board,
                   std::int64_t score, bool cleared)
    : seed_(seed), rollsUsed_(rollsUsed), board_(board), score_(score), cleared_(cleared) {
    rnd::seedGenerator(generator_, seed);
    generator_.discard(rollsUsed);
    for (Code& place : stream_) place = rollTile(generator_);
}

void Position::restart() { *this = Position(seed_); }

Code Position::takeStreamTile() {
    const Code code = stream_[head_];
    stream_[head_] = rollTile(generator_);
    head_ = (head_ + 1) % streamLength;
    ++rollsUsed_;
    return code;
}

void Position::apply(char command) {
    const Command* row = findCommand(command);
    if (row != nullptr && row->kind == CommandKind::restart) return restart();
    if (cleared_ || row == nullptr || row->kind != CommandKind::move) return;
    const MoveCommand move = row->move;
    if (!rules::canMake(board_.count, board_.registers, move)) return;
    // The rules' moves on the packed board.
    struct PackedMoves {
        Position& at;
        void pushRegister(int r) {
            at.board_.push(r);
            at.score_ = afterMoveCost(at.score_);
        }
        void popRegister(int r) {
            at.board_.pop(r);
            at.score_ = afterMoveCost(at.score_);
        }
        void feed() {
            at.board_.put(at.takeStreamTile());
            at.score_ += feedReward;
        }
        void mergeRegisters() {
            const Code formed = at.board_.merge();
            at.takeStreamTile();
            at.score_ += mergeReward(formed);
            if (at.board_.won()) {
                at.score_ = afterWinning(at.score_);
                at.cleared_ = true;
            }
        }
    } moves{*this};
    rules::dispatchMove(moves, move);
}

bool samePosition(const Position& a, const Position& b) {
    return a.seed() == b.seed() && a.rollsUsed() == b.rollsUsed() && a.score() == b.score() &&
           a.cleared() == b.cleared() && a.board() == b.board();
}

Position positionAfter(std::uint32_t seed, std::string_view commands) {
    Position position(seed);
    for (char command : commands) position.apply(command);
    return position;
}

std::optional<Position> fromGame(const GameState& game) {
    // The stream's ten first rolls came before any feed or merge.
    if (game.rollsDrawn < streamLength || game.stackCount < 0 || game.stackCount > stackLimit ||
        game.stack.size() < static_cast<std::size_t>(game.stackCount)) {
        return std::nullopt;
    }
    auto isTile = [](Tile t) {
        return t >= 0 && t <= GameState::winningTile && tileOf(codeOf(t)) == t;
    };
    Board board;
    for (int i = 0; i < game.stackCount; ++i) {
        if (!isTile(game.stack[i]) || game.stack[i] == 0) return std::nullopt;
        board.put(codeOf(game.stack[i]));
    }
    for (int r = 0; r < registerCount; ++r) {
        if (!isTile(game.registers[r])) return std::nullopt;
        board.registers[r] = codeOf(game.registers[r]);
    }
    Position position(game.seed, game.rollsDrawn - streamLength, board, game.score, game.cleared);
    // The ring's place of the next tile is the game's business; only the order counts.
    for (int i = 0; i < streamLength; ++i) {
        const Tile shown = game.comingTile(i);
        if (codeOf(shown) != position.stream(i) || tileOf(codeOf(shown)) != shown) {
            return std::nullopt;
        }
    }
    return position;
}

std::optional<Position> fromGame(const SeededGame& game) { return fromGame(game.state()); }

}  // namespace solver
