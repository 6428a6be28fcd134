// The game object's moves, rolls and restart: the rules' functions on its own state,
// with every new tile drawn through its newTile from the game's random source.
#include "game/rules/tile_of_roll.hpp"
#include "game/tavrel.hpp"
#include "rnd/rnd.hpp"

namespace {

// Goes through the virtual slot, so the game's newTile is the one that rolls.
class GameTiles final : public TileSource {
public:
    explicit GameTiles(Tavrel& game) : game_(game) {}
    Tile newTile() override { return game_.newTile(); }
    void restart() override { rnd::reseed(); }
    std::uint32_t seed() const override { return rnd::getSeed(); }

private:
    Tavrel& game_;
};

}  // namespace

void Tavrel::reset() {
    GameTiles tiles(*this);
    rules::restart(*this, tiles);
}

void Tavrel::pushRegister(int r) { rules::pushRegister(*this, r); }

void Tavrel::popRegister(int r) { rules::popRegister(*this, r); }

void Tavrel::feed() {
    GameTiles tiles(*this);
    rules::feed(*this, tiles);
}

void Tavrel::mergeRegisters() {
    GameTiles tiles(*this);
    rules::mergeRegisters(*this, tiles);
}

void Tavrel::fillStream() {
    GameTiles tiles(*this);
    rules::fillStream(*this, tiles);
}

Tile Tavrel::newTile() {
    lastRoll = static_cast<std::int32_t>(rnd::next());
    return tileOfRoll(static_cast<std::uint32_t>(lastRoll));
}
