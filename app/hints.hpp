// The hint on show: the next move of a winning line for the position on the
// board, found when the player asks and dropped once the position changes.
// A player who follows the hints stays on the line they came from, so the
// hints cannot lead round in circles. A hint costs nothing and changes nothing
// in the game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    void draw(const Tavrel& game) const;

private:
    // What the board shows, to tell when a hint no longer fits it.
    struct BoardState {
        std::uint32_t seed;
        std::int64_t score;
        bool cleared;
        std::vector<Tile> stack;
        std::array<Tile, Tavrel::registerCount> registers;
        std::array<Tile, Tavrel::streamLength> stream;
        std::int32_t streamHead;
        bool operator==(const BoardState&) const = default;
    };
    static BoardState stateOf(const Tavrel& game);

    struct Shown {
        BoardState state;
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
