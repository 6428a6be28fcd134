// The hint on show: the next move of a winning line for the position on the
// board, found when the player asks and dropped once the position changes.
// A player who follows the hints stays on the line they came from, so the
// hints cannot lead round in circles. A hint costs nothing and changes nothing
// in the game.
#pragma once

#include <optional>
#include <string>

#include "game/tavrel.hpp"
#include "solver/solver.hpp"

class Hints {
public:
    // The next move of the line found before, while the game stands on it;
    // else a new quick search from the game's position (a few ms). A
    // cleared game gets no hint: there is nothing left to win.
    void ask(const Tavrel& game);
    // Drops the hint unless the game still shows the position it was made for.
    void forgetIfMoved(const Tavrel& game);
    void forget() { shown_.reset(); }
    // A hint stands in its row: what else would go there gives way.
    bool showing() const { return shown_.has_value(); }
    // Names the move by its gesture when the player's last move was the pointer's.
    void draw(const Tavrel& game, bool byPointer) const;

private:
    struct Shown {
        GameState state;           // where it was asked: it fits only there
        std::optional<char> move;  // none: no win found from there
    };
    std::optional<Shown> shown_;

    // The winning line the last search found, from the position `from` on.
    struct Plan {
        solver::Position from;
        std::string line;
    };
    std::optional<Plan> plan_;

    std::optional<char> nextMove(const Tavrel& game);
};
