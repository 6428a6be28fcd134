// The rules: the four moves, tile rolls and scoring on a game's state. Nothing
// here draws, reads keys or touches the game's random source.
#include "game/rules/rules.hpp"

#include <algorithm>

#include "game/rules/commands.hpp"
#include "game/rules/tile_of_roll.hpp"

namespace {

constexpr int stackGrowth = 10;

// Every tile a game rolls comes through here, so the game knows how far its rolls got.
Tile roll(GameState& game, TileSource& tiles) {
    ++game.rollsDrawn;
    return tiles.newTile();
}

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
    game.stream[game.streamHead] = roll(game, tiles);
    game.streamHead = (game.streamHead + 1) % GameState::streamLength;
    return tile;
}

void chargeMove(GameState& game) { game.score = rules::afterMoveCost(game.score); }

}  // namespace

namespace rules {

bool canMake(const GameState& game, const MoveCommand& move) {
    return !game.cleared && canMake(game.stackCount, game.registers, move);
}

std::optional<MovePlaces> placesOf(const GameState& game, const MoveCommand& move) {
    if (game.cleared) return std::nullopt;
    return placesOf(game.stackCount, game.registers, move);
}

void pushRegister(GameState& game, int r) {
    if (!canMake(game, {MoveKind::push, r})) return;
    putOnStack(game, game.registers[r]);
    game.registers[r] = 0;
    chargeMove(game);
    game.played = true;
}

void popRegister(GameState& game, int r) {
    if (!canMake(game, {MoveKind::pop, r})) return;
    game.registers[r] = takeFromStack(game);
    chargeMove(game);
    game.played = true;
}

void feed(GameState& game, TileSource& tiles) {
    if (!canMake(game, {MoveKind::feed, 0})) return;
    putOnStack(game, takeStreamTile(game, tiles));
    game.played = true;
    game.score += feedReward;
}

void mergeRegisters(GameState& game, TileSource& tiles) {
    const auto places = placesOf(game, {MoveKind::merge, 0});
    if (!places) return;
    const int a = places->to.index;
    const int b = places->from.index;
    game.registers[a] *= 2;
    game.registers[b] = 0;
    // Deliberate: a merge burns the stream's next tile, so the player
    // sees it vanish without ever reaching the stack.
    takeStreamTile(game, tiles);
    game.score += rules::mergeReward(game.registers[a]);
    if (rules::holdsWin(game.registers, GameState::winningTile)) {
        game.score = rules::afterWinning(game.score);
        game.cleared = true;
    }
    game.played = true;
}

void fillStream(GameState& game, TileSource& tiles) {
    for (Tile& place : game.stream) place = roll(game, tiles);
}

void makeMove(GameState& game, TileSource& tiles, const MoveCommand& move) {
    struct OnState {
        GameState& game;
        TileSource& tiles;
        void feed() { rules::feed(game, tiles); }
        void popRegister(int r) { rules::popRegister(game, r); }
        void pushRegister(int r) { rules::pushRegister(game, r); }
        void mergeRegisters() { rules::mergeRegisters(game, tiles); }
    } onState{game, tiles};
    dispatchMove(onState, move);
}

void restart(GameState& game, TileSource& tiles) {
    game.played = false;
    game.cleared = false;
    // The storage keeps its length and old tiles; nothing reads above stackCount.
    game.stackCount = 0;
    game.registers = {0, 0, 0};
    game.streamHead = 0;
    game.score = 0;
    tiles.restart();
    game.seed = tiles.seed();
    game.rollsDrawn = 0;
    fillStream(game, tiles);
}

bool isStuck(const GameState& game) {
    // A feed needs empty registers and room on the stack, so once the tiles
    // take all sixteen places no tile ever comes on again. The three within
    // reach, those in the registers and the stack's top ones, are all pops and
    // pushes can move about, at two points each: if they all differ, no two
    // equal ones ever meet.
    if (game.cleared) return false;
    std::array<Tile, GameState::registerCount> reach{};
    int held = 0;
    for (Tile tile : game.registers) {
        if (tile != 0) reach[held++] = tile;
    }
    if (game.stackCount + held < GameState::stackLimit) return false;
    for (int place = game.stackCount - 1; held < GameState::registerCount; --place) {
        reach[held++] = game.stack[place];
    }
    std::sort(reach.begin(), reach.end());
    return std::adjacent_find(reach.begin(), reach.end()) == reach.end();
}

bool sameBoard(const GameState& a, const GameState& b) {
    return a.seed == b.seed && a.rollsDrawn == b.rollsDrawn && a.score == b.score &&
           a.cleared == b.cleared && a.stackCount == b.stackCount &&
           std::equal(a.stack.begin(), a.stack.begin() + a.stackCount, b.stack.begin()) &&
           a.registers == b.registers && a.stream == b.stream && a.streamHead == b.streamHead;
}

}  // namespace rules

SeededRolls::SeededRolls(std::uint32_t seed) {
    source_.range = rollRange;
    rnd::seedSource(source_, seed);
}

Tile SeededRolls::newTile() { return tileOfRoll(rnd::nextOf(source_)); }

void SeededRolls::restart() { rnd::reseedSource(source_); }

SeededGame::SeededGame(std::uint32_t seed) : rolls_(seed) { restart(); }

void SeededGame::restart() { rules::restart(state_, rolls_); }

void SeededGame::run(char command) {
    const Command* row = findCommand(command);
    if (row == nullptr || !row->inLine) return;
    if (row->kind == CommandKind::restart) return restart();
    rules::makeMove(state_, rolls_, row->move);
}
