// The rules: the four moves, tile rolls and scoring on a game's state. Nothing
// here draws, reads keys or touches the game's random source.
#include "game/rules.hpp"

#include <algorithm>

#include "game/commands.hpp"
#include "game/tile_of_roll.hpp"

namespace {

constexpr int stackGrowth = 10;
constexpr std::int64_t feedReward = 5;
constexpr std::int64_t moveCost = 2;

bool isRegisterIndex(int r) { return r >= 0 && r < GameState::registerCount; }

// The only way a tile goes onto the stack.
void putOnStack(GameState& game, Tile tile) {
    if (static_cast<std::size_t>(game.stackCount) == game.stack.size()) {
        game.stack.resize(game.stack.size() + stackGrowth, 0);
    }
    game.stack[game.stackCount] = tile;
    ++game.stackCount;
}

Tile takeFromStack(GameState& game) {
    --game.stackCount;
    return game.stack[game.stackCount];
}

// The only way a tile leaves the stream: its place is rolled anew at once, so
// the ring never has a gap.
Tile takeStreamTile(GameState& game, TileSource& tiles) {
    const Tile tile = game.stream[game.streamHead];
    game.stream[game.streamHead] = tiles.newTile();
    game.streamHead = (game.streamHead + 1) % GameState::streamLength;
    return tile;
}

void chargeMove(GameState& game) {
    game.score -= moveCost;
    if (game.score < 1) game.score = 0;
}

}  // namespace

namespace rules {

void pushRegister(GameState& game, int r) {
    if (game.cleared || game.stackCount >= GameState::stackLimit || !isRegisterIndex(r) ||
        game.registers[r] == 0) {
        return;
    }
    putOnStack(game, game.registers[r]);
    game.registers[r] = 0;
    chargeMove(game);
    game.played = true;
}

void popRegister(GameState& game, int r) {
    if (game.cleared || game.stackCount == 0 || !isRegisterIndex(r) || game.registers[r] != 0) {
        return;
    }
    game.registers[r] = takeFromStack(game);
    chargeMove(game);
    game.played = true;
}

bool canFeed(const GameState& game) {
    return !game.cleared && game.stackCount < GameState::stackLimit &&
           std::all_of(game.registers.begin(), game.registers.end(), [](Tile t) { return t == 0; });
}

void feed(GameState& game, TileSource& tiles) {
    if (!canFeed(game)) return;
    putOnStack(game, takeStreamTile(game, tiles));
    game.played = true;
    game.score += feedReward;
}

void mergeRegisters(GameState& game, TileSource& tiles) {
    if (game.cleared) return;
    const auto pair = mergingPair(game.registers);
    if (!pair) return;
    const auto [a, b] = *pair;
    game.registers[a] *= 2;
    game.registers[b] = 0;
    // Deliberate: a merge burns the stream's next tile, so the player
    // sees it vanish without ever reaching the stack.
    takeStreamTile(game, tiles);
    if (game.registers[a] > 4) game.score += game.registers[a] / 2;
    if (game.registers[0] == GameState::winningTile ||
        game.registers[1] == GameState::winningTile) {
        game.score *= 2;
        game.cleared = true;
    }
    game.played = true;
}

void fillStream(GameState& game, TileSource& tiles) {
    for (Tile& place : game.stream) place = tiles.newTile();
}

void makeMove(GameState& game, TileSource& tiles, const MoveCommand& move) {
    switch (move.kind) {
        case MoveKind::feed: feed(game, tiles); break;
        case MoveKind::pop: popRegister(game, move.reg); break;
        case MoveKind::push: pushRegister(game, move.reg); break;
        case MoveKind::merge: mergeRegisters(game, tiles); break;
    }
}

void clearBoard(GameState& game) {
    game.played = false;
    game.cleared = false;
    // The storage keeps its length and old tiles; nothing reads above stackCount.
    game.stackCount = 0;
    game.registers = {0, 0, 0};
    game.streamHead = 0;
    game.score = 0;
}

}  // namespace rules

SeededRolls::SeededRolls(std::uint32_t seed) {
    source_.range = rollRange;
    rnd::seedSource(source_, seed);
}

Tile SeededRolls::newTile() { return tileOfRoll(rnd::nextOf(source_)); }

void SeededRolls::restart() { rnd::reseedSource(source_); }

SeededGame::SeededGame(std::uint32_t seed) : rolls_(seed) { restart(); }

void SeededGame::restart() {
    rules::clearBoard(state_);
    rolls_.restart();
    rules::fillStream(state_, rolls_);
}

void SeededGame::run(char command) {
    const Command* row = findCommand(command);
    if (row == nullptr || !row->inLine) return;
    if (row->kind == CommandKind::restart) return restart();
    rules::makeMove(state_, rolls_, row->move);
}
