// Construction of the game object.
#include "game/tavrel.hpp"

#include <array>

#include "game/rules/tile_of_roll.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "rnd/rnd.hpp"

namespace {

// Each board area's tile picture and case picture.
constexpr std::array<const char*, 2> stackFiles{"data/StackImage.png", "data/StackCase.png"};
constexpr std::array<const char*, 2> registerFiles{"data/RegisterImage.png",
                                                   "data/RegisterCase.png"};
constexpr std::array<const char*, 2> streamFiles{"data/StreamImage.png", "data/StreamCase.png"};
constexpr std::array tutorialPages{
    "data/Tutorial/Tutor_Reg1.png",   "data/Tutorial/Tutor_Reg2.png",
    "data/Tutorial/Tutor_Stk1.png",   "data/Tutorial/Tutor_Stk2.png",
    "data/Tutorial/Tutor_Strm1.png",  "data/Tutorial/Tutor_Strm2.png",
    "data/Tutorial/Tutor_Strm3.png",  "data/Tutorial/Tutor_Score1.png",
    "data/Tutorial/Tutor_Score2.png", "data/Tutorial/Tutor_Seed1.png",
    "data/Tutorial/Tutor_Seed2.png",
};

// One key for each power of two from 1 to winningTile, twelve in all, each holding 0, the handle
// for no picture, until the loaders below fill them.
HandleMap emptyHandleMap() {
    HandleMap map;
    for (Tile value = 1; value <= Tavrel::winningTile; value *= 2) map[value] = 0;
    return map;
}

}  // namespace

Tavrel::Tavrel() {
    rnd::setSeed(rnd::unpredictableSeed);
    // Only this small seed is shown, below the largest a player can type in,
    // so it can be typed in again.
    rnd::setSeed(rnd::next(rnd::largestEnteredSeed));
    // Rolls are then taken modulo rollRange, the range tileOfRoll maps; the seed and range are set
    // before the stream is filled.
    rnd::setRange(rollRange);
    seed = rnd::getSeed();
    fillStream();

    // These virtual loaders run from the constructor, so Tavrel's own versions run here, never a
    // subclass's.
    stackTiles = emptyHandleMap();
    registerTiles = emptyHandleMap();
    streamTiles = emptyHandleMap();
    loadStackImages(stackFiles[0], stackFiles[1]);
    loadRegisterImages(registerFiles[0], registerFiles[1]);
    loadStreamImages(streamFiles[0], streamFiles[1]);

    tutorialPaths.assign(tutorialPages.begin(), tutorialPages.end());
    loadTutorial();

    // Negative: the failing line, so -12 shows "Error in Line(12)"; positive: the keys loaded;
    // zero sets no notice.
    lastRoll = KeyConfig::load(KeyConfig::mapPath());
    if (lastRoll < 0) {
        // Negated in 64 bits, so even the lowest 32-bit value gives a positive line.
        notice = "Error in Line(" + std::to_string(-static_cast<std::int64_t>(lastRoll)) + ")";
    } else if (lastRoll > 0) {
        notice = std::to_string(lastRoll) + " Keys Loaded";
    }
}

// Three areas, each picture then case, then eleven tutorial pages: seventeen files.
std::vector<std::string> Tavrel::pictureFiles() {
    std::vector<std::string> files;
    for (const auto& area : {stackFiles, registerFiles, streamFiles})
        files.insert(files.end(), area.begin(), area.end());
    files.insert(files.end(), tutorialPages.begin(), tutorialPages.end());
    return files;
}
