// The key state observer: one keyboard snapshot per frame and how long each
// key has been held. Reads the keyboard only through dx_GetHitKeyStateAll.
#include "input/keyobs/keyobs.hpp"

#include <array>
#include <cstdint>
#include <limits>

#include "app/dx/dx.hpp"

namespace {

constexpr int keyCount = 256;

// Every key starts as down, so a key held when the game starts is not taken
// for a push in the first frame; it must be seen up once first.
constexpr std::uint8_t startState = 0xFF;

thread_local std::array<char, keyCount> keyState = [] {
    std::array<char, keyCount> state;
    state.fill(static_cast<char>(startState));
    return state;
}();

// Lags one snapshot behind keyState: the holds up to the snapshot before it.
thread_local std::array<std::int32_t, keyCount> holdCount{};

}  // namespace

void Keyobs::update() {
    for (int k = 0; k < keyCount; ++k) {
        // Saturates rather than wrapping: only 0 matters to the push test.
        if (keyState[k] != 0)
            holdCount[k] += holdCount[k] < std::numeric_limits<std::int32_t>::max() ? 1 : 0;
        else
            holdCount[k] = 0;
    }
    dx_GetHitKeyStateAll(keyState.data());
}

bool Keyobs::isPushed(int keyCode) {
    if (keyCode < 0 || keyCode >= keyCount) return false;
    return holdCount[keyCode] == 0 && keyState[keyCode] != 0;
}

void Keyobs::resetModuleState() {
    keyState.fill(static_cast<char>(startState));
    holdCount.fill(0);
}
