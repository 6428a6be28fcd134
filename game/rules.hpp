// The rules of one game as a plain value: the state the moves work on, and the
// moves, rolls and scoring as functions over it. Needs no back end, key map,
// module state or working folder; the game object is built on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/commands.hpp"
#include "rnd/rnd.hpp"

using Tile = std::int32_t;  // 0 is an empty register, else 1, 2, 4, ..., 2048

// Everything a move reads or changes.
struct GameState {
    static constexpr int stackLimit = 16;
    static constexpr int streamLength = 10;
    static constexpr int registerCount = 3;
    static constexpr Tile winningTile = 2048;

    bool played = false;
    bool cleared = false;
    std::int64_t score = 0;
    std::vector<Tile> stack;
    std::int32_t stackCount = 0;
    std::array<Tile, registerCount> registers{};
    std::array<Tile, streamLength> stream{};
    std::int32_t streamHead = 0;
    bool operator==(const GameState&) const = default;
};

// Where a game's new tiles come from: the game's own random source, or a
// seed's rolls held apart from it.
class TileSource {
public:
    virtual Tile newTile() = 0;

protected:
    ~TileSource() = default;
};

// The pair of registers a merge takes: the first equal, non-empty pair in the
// order 0 & 1, 0 & 2, 1 & 2. None when no pair is equal.
constexpr std::optional<std::pair<int, int>> mergingPair(
    const std::array<Tile, GameState::registerCount>& registers) {
    constexpr std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& [a, b] : pairs) {
        if (registers[a] != 0 && registers[a] == registers[b]) return std::pair{a, b};
    }
    return std::nullopt;
}

// A move that cannot be made changes nothing at all.
namespace rules {

void pushRegister(GameState& game, int r);
void popRegister(GameState& game, int r);
void feed(GameState& game, TileSource& tiles);
// A feed would act: the game goes on, the stack has room and every register is empty.
bool canFeed(const GameState& game);
void mergeRegisters(GameState& game, TileSource& tiles);
void fillStream(GameState& game, TileSource& tiles);
// The move of a command character's row (see game/commands.hpp).
void makeMove(GameState& game, TileSource& tiles, const MoveCommand& move);
// A restart's first half: the board, score and marks of a fresh game, before
// the stream is rolled anew. The stack's storage keeps its length.
void clearBoard(GameState& game);

}  // namespace rules

// A seed's rolls, drawn as the game's random source draws them but from a
// source of their own.
class SeededRolls final : public TileSource {
public:
    explicit SeededRolls(std::uint32_t seed);
    Tile newTile() override;
    // From the seed's first roll again.
    void restart();
    std::uint32_t seed() const { return source_.seed; }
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
    std::uint32_t seed() const { return rolls_.seed(); }
    // Rolls drawn since the seed's start, the stream's first ten among them.
    std::uint64_t rollsDrawn() const { return rolls_.drawn(); }

private:
    GameState state_;
    SeededRolls rolls_;
};
