// Hints: asks the solver for the next move of a winning line from the board's
// position, within one frame's time, and keeps it while that position stands.
#include "app/hints.hpp"

#include <chrono>

#include "rnd/rnd.hpp"
#include "solver/solver.hpp"
#include "view/hint.hpp"

namespace {

// The frame loop waits 50 ms a frame; the search may take no longer than that.
constexpr std::chrono::milliseconds searchLimit{45};

// The first move of a winning line from the game's position; none when the
// search finds no win there in its time.
std::optional<char> nextWinningMove(const Tavrel& game) {
    const std::optional<solver::Position> position = solver::fromGame(game);
    if (!position) return std::nullopt;
    solver::Options options;
    options.goal = solver::Goal::win;
    options.timeLimit = searchLimit;
    const solver::Solution solution = solver::solve(*position, options);
    if (!solution.won || solution.line.empty()) return std::nullopt;
    return solution.line.front();
}

}  // namespace

Hints::Position Hints::positionOf(const Tavrel& game) {
    return Position{rnd::getSeed(),
                    game.score,
                    game.cleared,
                    std::vector<Tile>(game.stack.begin(), game.stack.begin() + game.stackCount),
                    game.registers,
                    game.stream,
                    game.streamHead};
}

void Hints::ask(const Tavrel& game) {
    if (game.cleared) return;
    shown_ = Shown{positionOf(game), nextWinningMove(game)};
}

void Hints::forgetIfMoved(const Tavrel& game) {
    if (shown_ && !(shown_->position == positionOf(game))) shown_.reset();
}

void Hints::draw(const Tavrel& game) const {
    if (shown_) view::drawHint(game, shown_->move);
}
