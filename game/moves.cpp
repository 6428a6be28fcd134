// The rules: the four moves, tile rolls and scoring on Tavrel's fields. A move
// that cannot be made changes nothing at all; nothing here draws or reads keys.
#include <algorithm>

#include "game/move_command.hpp"
#include "game/tavrel.hpp"
#include "game/tile_of_roll.hpp"
#include "rnd/rnd.hpp"

namespace {

constexpr int stackGrowth = 10;
constexpr std::int64_t feedReward = 5;
constexpr std::int64_t moveCost = 2;

bool isRegisterIndex(int r) { return r >= 0 && r < Tavrel::registerCount; }

// The only way a tile goes onto the stack.
void putOnStack(Tavrel& game, Tile tile) {
    if (static_cast<std::size_t>(game.stackCount) == game.stack.size()) {
        game.stack.resize(game.stack.size() + stackGrowth, 0);
    }
    game.stack[game.stackCount] = tile;
    ++game.stackCount;
}

Tile takeFromStack(Tavrel& game) {
    --game.stackCount;
    return game.stack[game.stackCount];
}

// The only way a tile leaves the stream: its place is rolled anew at once, so
// the ring never has a gap.
Tile takeStreamTile(Tavrel& game) {
    const Tile tile = game.stream[game.streamHead];
    game.stream[game.streamHead] = game.newTile();
    game.streamHead = (game.streamHead + 1) % Tavrel::streamLength;
    return tile;
}

void chargeMove(Tavrel& game) {
    game.score -= moveCost;
    if (game.score < 1) game.score = 0;
}

}  // namespace

void Tavrel::pushRegister(int r) {
    if (cleared || stackCount >= stackLimit || !isRegisterIndex(r) || registers[r] == 0) return;
    putOnStack(*this, registers[r]);
    registers[r] = 0;
    chargeMove(*this);
    played = true;
}

void Tavrel::popRegister(int r) {
    if (cleared || stackCount == 0 || !isRegisterIndex(r) || registers[r] != 0) return;
    registers[r] = takeFromStack(*this);
    chargeMove(*this);
    played = true;
}

void Tavrel::feed() {
    if (cleared || stackCount >= stackLimit) return;
    if (std::any_of(registers.begin(), registers.end(), [](Tile t) { return t != 0; })) return;
    putOnStack(*this, takeStreamTile(*this));
    played = true;
    score += feedReward;
}

void Tavrel::mergeRegisters() {
    if (cleared) return;
    const auto pair = mergingPair(registers);
    if (!pair) return;
    const auto [a, b] = *pair;
    registers[a] *= 2;
    registers[b] = 0;
    // Deliberate: a merge burns the stream's next tile, so the player
    // sees it vanish without ever reaching the stack.
    takeStreamTile(*this);
    if (registers[a] > 4) score += registers[a] / 2;
    if (registers[0] == winningTile || registers[1] == winningTile) {
        score *= 2;
        cleared = true;
    }
    played = true;
}

void Tavrel::fillStream() {
    for (Tile& place : stream) place = newTile();
}

Tile Tavrel::newTile() {
    lastRoll = static_cast<std::int32_t>(rnd::next());
    return tileOfRoll(static_cast<std::uint32_t>(lastRoll));
}
