// The SDL scancode table against the game's key name table: every named key
// reachable from exactly one physical key, and no key claimed twice.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "input/keyconfig/keytable.hpp"
#include "platform/sdl/scancode_keys.hpp"

namespace {

using platform::makeScancodeKeyCodes;
using platform::scancodeKeyList;

// Counts, for each key name, how many scancode rows carry it; the check below reads the count with
// operator[], so a name that no row carries is inserted with count 0 and fails as 0 rather than
// being skipped.
TEST(ScancodeKeys, EveryKeyNameHasExactlyOneScancode) {
    std::map<std::string, int> rowsPerName;
    for (const auto& row : scancodeKeyList()) ++rowsPerName[std::string(row.keyName)];
    for (const KeyName& key : keyNameList) {
        EXPECT_EQ(rowsPerName[std::string(key.name)], 1) << key.name;
    }
    // And nothing beyond the table's names sneaks in.
    EXPECT_EQ(rowsPerName.size(), keyNameList.size());
}

// A scancode met a second time makes insert's second member false; the message names the physical
// key through SDL and the later name that claims it.
TEST(ScancodeKeys, NoScancodeListedTwice) {
    std::set<int> seen;
    for (const auto& row : scancodeKeyList()) {
        EXPECT_TRUE(seen.insert(row.scancode).second)
            << SDL_GetScancodeName(row.scancode) << " is listed again for " << row.keyName;
    }
}

// Walks every scancode SDL defines: 0 means unmapped and is skipped, any other code must fall in
// 1..255, and scancodesPerCode counts how many physical keys share each code.
TEST(ScancodeKeys, CodesFollowTheKeyNameTable) {
    const platform::ScancodeKeyCodes codes = makeScancodeKeyCodes();
    std::map<int, int> scancodesPerCode;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = codes[scancode];
        if (code == 0) continue;
        EXPECT_GT(code, 0);
        EXPECT_LT(code, 256) << "a key code must index the 256-byte key buffer";
        ++scancodesPerCode[code];
    }
    for (const auto& row : scancodeKeyList()) {
        SCOPED_TRACE(std::string(row.keyName));
        // Stays -1 when the row's name is not in the key table, which no built code can equal
        // because every nonzero code was checked to be positive.
        int expected = -1;
        for (const KeyName& key : keyNameList) {
            if (key.name == row.keyName) expected = key.code;
        }
        EXPECT_EQ(codes[row.scancode], expected);
        // Each listed name's code must come from exactly one scancode, so no two physical keys
        // feed the same key buffer slot.
        EXPECT_EQ(scancodesPerCode[expected], 1);
    }
}

// Physical keys a player reaches for, by what SDL calls them.
TEST(ScancodeKeys, FamiliarKeysLandOnTheirNames) {
    struct Row {
        SDL_Scancode scancode;
        const char* keyName;
    };
    const Row rows[] = {
        {SDL_SCANCODE_ESCAPE, "KEY_ESCAPE"},
        {SDL_SCANCODE_KP_5, "KEY_NUMPAD5"},
        {SDL_SCANCODE_KP_ENTER, "KEY_NUMPADENTER"},
        {SDL_SCANCODE_RETURN, "KEY_RETURN"},
        {SDL_SCANCODE_0, "KEY_0"},
        {SDL_SCANCODE_F12, "KEY_F12"},
        {SDL_SCANCODE_RCTRL, "KEY_RCONTROL"},
        {SDL_SCANCODE_END, "KEY_END"},
        {SDL_SCANCODE_SPACE, "KEY_SPACE"},
        {SDL_SCANCODE_Q, "KEY_Q"},
    };
    const platform::ScancodeKeyCodes codes = makeScancodeKeyCodes();
    for (const Row& row : rows) {
        int expected = -1;
        for (const KeyName& key : keyNameList) {
            if (key.name == row.keyName) expected = key.code;
        }
        EXPECT_EQ(codes[row.scancode], expected) << SDL_GetScancodeName(row.scancode);
    }
    // SDL's equals key has no row in the list, so its slot stays at the 0 the previous test skips
    // as unmapped.
    EXPECT_EQ(codes[SDL_SCANCODE_EQUALS], 0) << "a key without a name gets no code";
}

}  // namespace
