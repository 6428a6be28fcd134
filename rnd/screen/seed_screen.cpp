// The seed setting screen: the board with a prompt over it and the library's
// blocking number entry. Sets the seed; the caller restarts the game.
#include <cstdint>
#include <string>

#include "app/dx/dx.hpp"
#include "app/dx/fatal_error.hpp"
#include "game/tavrel.hpp"
#include "input/keyobs/keyobs.hpp"
#include "rnd/rnd.hpp"
#include "view/text.hpp"

namespace {

constexpr int largestSeed = static_cast<int>(rnd::largestEnteredSeed);
constexpr int smallestSeed = 0;
constexpr int cancelled = largestSeed + 1;
constexpr int entryFailed = -1;
constexpr int cancelAllowed = 1;

constexpr int headlineY = 220;
constexpr int cancelHintY = 240;
constexpr int entryY = 260;

}  // namespace

bool Tavrel::enterSeed() {
    played = true;
    dx_ClearDrawScreen(nullptr);
    update();
    view::drawText(_InputAreaPos, headlineY, "SeedSetting (0~" + std::to_string(largestSeed) + ")",
                   0xFFFF88);
    view::drawText(view::lineColumn, cancelHintY, "[ESC] Cancel", view::white);

    lastRoll = dx_KeyInputNumber(_InputAreaPos, entryY, largestSeed, smallestSeed, cancelAllowed);
    // The Enter or Esc that ended the entry is still down: count it as held so
    // the main loop neither quits on that Esc nor runs a held key's binding.
    Keyobs::update();

    if (lastRoll == cancelled) return false;
    if (lastRoll == entryFailed) throw SeedEntryError("シード値の取得に失敗");
    // The number entry keeps to the range it was given, so any other result is
    // the seed as typed.
    rnd::setSeed(static_cast<std::uint32_t>(lastRoll));
    return true;
}
