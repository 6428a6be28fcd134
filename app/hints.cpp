// Hints: the next move of a winning line from the board's position, from the
// line already found or a new search within one frame's time.
#include "app/hints.hpp"

#include "solver/solver.hpp"
#include "view/hint.hpp"

// The plan's next move when the game still stands on the plan's line (the
// player followed it, or did not move); else the first move of a new search.
// A quick win: a search for the best score would take a third of a frame or
// more for each new line. None when the search finds no win in its time.
std::optional<char> Hints::nextMove(const Tavrel& game) {
    const std::optional<solver::Position> now = solver::fromGame(game);
    if (!now) return std::nullopt;
    if (plan_) {
        solver::Position along = plan_->from;
        for (std::size_t done = 0; done < plan_->line.size(); ++done) {
            if (solver::samePosition(along, *now)) {
                plan_ = Plan{along, plan_->line.substr(done)};
                return plan_->line.front();
            }
            along.apply(plan_->line[done]);
        }
    }
    solver::Options options;
    options.goal = solver::Goal::win;
    options.workLimit = solver::hintWorkLimit;
    solver::Solution solution = solver::solve(*now, options);
    if (!solution.won || solution.line.empty()) {
        plan_.reset();
        return std::nullopt;
    }
    plan_ = Plan{*now, std::move(solution.line)};
    return plan_->line.front();
}

void Hints::ask(const Tavrel& game) {
    if (game.cleared) return;
    shown_ = Shown{game, nextMove(game)};
}

void Hints::forgetIfMoved(const Tavrel& game) {
    if (shown_ && !rules::sameBoard(shown_->state, game)) shown_.reset();
}

void Hints::draw(const Tavrel& game, bool byPointer) const {
    if (shown_) view::drawHint(game, shown_->move, byPointer);
}
