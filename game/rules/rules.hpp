// The rules of one game as a plain value: the state the moves work on, and the
// moves, rolls and scoring as functions over it. Needs no back end, key map,
// module state or working folder; the game object is built on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules/commands.hpp"
#include "game/rules/limits.hpp"
#include "game/rules/move_areas.hpp"
#include "rnd/rnd.hpp"

using Tile = std::int32_t;  // 0 is an empty register, else 1, 2, 4, ..., 2048

// Everything a move reads or changes.
struct GameState {
    static constexpr int stackLimit = rules::stackLimit;
    static constexpr int streamLength = rules::streamLength;
    static constexpr int registerCount = rules::registerCount;
    static constexpr Tile winningTile = rules::winningTile;

    bool played = false;
    bool cleared = false;
    std::int64_t score = 0;
    std::vector<Tile> stack;
    std::int32_t stackCount = 0;
    std::array<Tile, registerCount> registers{};
    std::array<Tile, streamLength> stream{};
    std::int32_t streamHead = 0;
    // The seed the rolls were last seeded from, and the rolls drawn since (the
    // stream's first ten among them): with the board they fix every tile to come.
    std::uint32_t seed = 0;
    std::uint64_t rollsDrawn = 0;

    // The stream in feeding order: the tile that comes `place` feeds from now,
    // 0 the next one.
    Tile comingTile(int place) const { return stream[(streamHead + place) % streamLength]; }
};

// Where a game's new tiles come from: the game's own random source, or a
// seed's rolls held apart from it.
class TileSource {
public:
    virtual Tile newTile() = 0;
    // From the seed's first roll again.
    virtual void restart() = 0;
    virtual std::uint32_t seed() const = 0;

protected:
    ~TileSource() = default;
};

// A move that cannot be made changes nothing at all.
namespace rules {

void pushRegister(GameState& game, int r);
void popRegister(GameState& game, int r);
void feed(GameState& game, TileSource& tiles);
void mergeRegisters(GameState& game, TileSource& tiles);
void fillStream(GameState& game, TileSource& tiles);
// The move of a command character's row (see game/rules/commands.hpp).
void makeMove(GameState& game, TileSource& tiles, const MoveCommand& move);

// The one place a move's kind picks its operation, for anything that has the
// four moves under the game object's names: the game object itself, the
// rules' plain value, the solver's packed position.
template <class Moves>
void dispatchMove(Moves& moves, const MoveCommand& move) {
    switch (move.kind) {
        case MoveKind::feed: moves.feed(); break;
        case MoveKind::pop: moves.popRegister(move.reg); break;
        case MoveKind::push: moves.pushRegister(move.reg); break;
        case MoveKind::merge: moves.mergeRegisters(); break;
    }
}
// Whether the move can be made (a cleared game makes none), and the places it
// takes its tile from and puts it to; none when it cannot be made.
bool canMake(const GameState& game, const MoveCommand& move);
std::optional<MovePlaces> placesOf(const GameState& game, const MoveCommand& move);
// The board, score and marks of a fresh game, the rolls from the seed's start
// again, and the stream rolled anew. The stack's storage keeps its length.
void restart(GameState& game, TileSource& tiles);
// A game that can never feed or merge again, and so never win: its tiles take
// all sixteen places and the three within reach all differ. A cleared game is
// over, not stuck.
bool isStuck(const GameState& game);
// The same game at the same point: seed, rolls drawn, score, the cleared mark
// and every tile in its place. Whether anything was played, and the stack's
// storage above stackCount, do not count.
bool sameBoard(const GameState& a, const GameState& b);

}  // namespace rules

// A seed's rolls, drawn as the game's random source draws them but from a
// source of their own.
class SeededRolls final : public TileSource {
public:
    explicit SeededRolls(std::uint32_t seed);
    Tile newTile() override;
    void restart() override;
    std::uint32_t seed() const override { return source_.seed; }
    std::uint64_t drawn() const { return source_.draws; }

private:
    rnd::Rnd source_;
};

// A whole game of one seed, as a replay plays it: the moves and restarts of a
// recorded line, nothing that needs a screen.
class SeededGame {
public:
    // The seed's game as entering the seed and then restarting leave it.
    explicit SeededGame(std::uint32_t seed);
    // The moves and the restart act; every other character does nothing.
    void run(char command);
    void restart();

    const GameState& state() const { return state_; }
    std::uint32_t seed() const { return state_.seed; }
    std::uint64_t rollsDrawn() const { return state_.rollsDrawn; }

private:
    GameState state_;
    SeededRolls rolls_;
};
