// Construction and restart of the game object.
#include "game/tavrel.hpp"

#include "game/tile_of_roll.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "rnd/rnd.hpp"

namespace {

constexpr std::uint32_t largestStartSeed = 999999;

HandleMap emptyHandleMap() {
    HandleMap map;
    for (Tile value = 1; value <= Tavrel::winningTile; value *= 2) map[value] = 0;
    return map;
}

}  // namespace

Tavrel::Tavrel() {
    rnd::setSeed(rnd::unpredictableSeed);
    // Only this small seed is shown, so a player can type it in again.
    rnd::setSeed(rnd::next(largestStartSeed));
    rnd::setRange(rollRange);
    fillStream();

    stackTiles = emptyHandleMap();
    registerTiles = emptyHandleMap();
    streamTiles = emptyHandleMap();
    loadStackImages("data/StackImage.png", "data/StackCase.png");
    loadRegisterImages("data/RegisterImage.png", "data/RegisterCase.png");
    loadStreamImages("data/StreamImage.png", "data/StreamCase.png");

    tutorialPaths = {
        "data/Tutorial/Tutor_Reg1.png",   "data/Tutorial/Tutor_Reg2.png",
        "data/Tutorial/Tutor_Stk1.png",   "data/Tutorial/Tutor_Stk2.png",
        "data/Tutorial/Tutor_Strm1.png",  "data/Tutorial/Tutor_Strm2.png",
        "data/Tutorial/Tutor_Strm3.png",  "data/Tutorial/Tutor_Score1.png",
        "data/Tutorial/Tutor_Score2.png", "data/Tutorial/Tutor_Seed1.png",
        "data/Tutorial/Tutor_Seed2.png",
    };
    loadTutorial();

    lastRoll = KeyConfig::load(KeyConfig::mapPath());
    if (lastRoll < 0) {
        notice = "Error in Line(" + std::to_string(-static_cast<std::int64_t>(lastRoll)) + ")";
    } else if (lastRoll > 0) {
        notice = std::to_string(lastRoll) + " Keys Loaded";
    }
}

void Tavrel::reset() {
    rules::clearBoard(*this);
    rnd::reseed();
    fillStream();
}
