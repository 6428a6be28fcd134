// Which physical SDL key answers to which of the game's key names; the key
// codes themselves come from the key name table, never from here.
#pragma once

#include <SDL_scancode.h>

#include <array>
#include <span>
#include <string_view>

namespace platform {

struct ScancodeKey {
    SDL_Scancode scancode;
    std::string_view keyName;
};

// Every SDL scancode that has a name in the key name table, one row each.
std::span<const ScancodeKey> scancodeKeyList();

// The key code of every scancode (0 for a key the game has no name for).
using ScancodeKeyCodes = std::array<int, SDL_NUM_SCANCODES>;
ScancodeKeyCodes makeScancodeKeyCodes();

}  // namespace platform
