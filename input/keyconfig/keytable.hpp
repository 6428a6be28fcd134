// The names of keys as the key map file writes them, and their key codes.
#pragma once

#include <array>
#include <string_view>

struct KeyName {
    std::string_view name;
    int code;
};

// The 109 named keys, in the order the table is built.
inline constexpr std::array<KeyName, 109> keyNameList{{
    {"KEY_BACK", 14},
    {"KEY_TAB", 15},
    {"KEY_RETURN", 28},
    {"KEY_LSHIFT", 42},
    {"KEY_RSHIFT", 54},
    {"KEY_LCONTROL", 29},
    {"KEY_RCONTROL", 157},
    {"KEY_ESCAPE", 1},
    {"KEY_SPACE", 57},
    {"KEY_PGUP", 201},
    {"KEY_PGDN", 209},
    {"KEY_END", 207},
    {"KEY_HOME", 199},
    {"KEY_LEFT", 203},
    {"KEY_UP", 200},
    {"KEY_RIGHT", 205},
    {"KEY_DOWN", 208},
    {"KEY_INSERT", 210},
    {"KEY_DELETE", 211},
    {"KEY_MINUS", 12},
    {"KEY_YEN", 125},
    {"KEY_PREVTRACK", 144},
    {"KEY_PERIOD", 52},
    {"KEY_SLASH", 53},
    {"KEY_LALT", 56},
    {"KEY_RALT", 184},
    {"KEY_SCROLL", 70},
    {"KEY_SEMICOLON", 39},
    {"KEY_COLON", 146},
    {"KEY_LBRACKET", 26},
    {"KEY_RBRACKET", 27},
    {"KEY_AT", 145},
    {"KEY_BACKSLASH", 43},
    {"KEY_COMMA", 51},
    {"KEY_KANJI", 148},
    {"KEY_CONVERT", 121},
    {"KEY_NOCONVERT", 123},
    {"KEY_KANA", 112},
    {"KEY_APPS", 221},
    {"KEY_CAPSLOCK", 58},
    {"KEY_SYSRQ", 183},
    {"KEY_PAUSE", 197},
    {"KEY_LWIN", 219},
    {"KEY_RWIN", 220},
    {"KEY_NUMLOCK", 69},
    {"KEY_NUMPAD0", 82},
    {"KEY_NUMPAD1", 79},
    {"KEY_NUMPAD2", 80},
    {"KEY_NUMPAD3", 81},
    {"KEY_NUMPAD4", 75},
    {"KEY_NUMPAD5", 76},
    {"KEY_NUMPAD6", 77},
    {"KEY_NUMPAD7", 71},
    {"KEY_NUMPAD8", 72},
    {"KEY_NUMPAD9", 73},
    {"KEY_MULTIPLY", 55},
    {"KEY_ADD", 78},
    {"KEY_SUBTRACT", 74},
    {"KEY_DECIMAL", 83},
    {"KEY_DIVIDE", 181},
    {"KEY_NUMPADENTER", 156},
    {"KEY_F1", 59},
    {"KEY_F2", 60},
    {"KEY_F3", 61},
    {"KEY_F4", 62},
    {"KEY_F5", 63},
    {"KEY_F6", 64},
    {"KEY_F7", 65},
    {"KEY_F8", 66},
    {"KEY_F9", 67},
    {"KEY_F10", 68},
    {"KEY_F11", 87},
    {"KEY_F12", 88},
    {"KEY_A", 30},
    {"KEY_B", 48},
    {"KEY_C", 46},
    {"KEY_D", 32},
    {"KEY_E", 18},
    {"KEY_F", 33},
    {"KEY_G", 34},
    {"KEY_H", 35},
    {"KEY_I", 23},
    {"KEY_J", 36},
    {"KEY_K", 37},
    {"KEY_L", 38},
    {"KEY_M", 50},
    {"KEY_N", 49},
    {"KEY_O", 24},
    {"KEY_P", 25},
    {"KEY_Q", 16},
    {"KEY_R", 19},
    {"KEY_S", 31},
    {"KEY_T", 20},
    {"KEY_U", 22},
    {"KEY_V", 47},
    {"KEY_W", 17},
    {"KEY_X", 45},
    {"KEY_Y", 21},
    {"KEY_Z", 44},
    {"KEY_0", 11},
    {"KEY_1", 2},
    {"KEY_2", 3},
    {"KEY_3", 4},
    {"KEY_4", 5},
    {"KEY_5", 6},
    {"KEY_6", 7},
    {"KEY_7", 8},
    {"KEY_8", 9},
    {"KEY_9", 10},
}};

// The code of a named key, for the keys the game tests by itself; a name the
// table lacks does not compile.
consteval int keyCodeOf(std::string_view name) {
    for (const KeyName& key : keyNameList) {
        if (key.name == name) return key.code;
    }
    throw "not a key name";
}

// Fills this thread's key name table; the object itself carries nothing.
class KeyTable {
public:
    KeyTable();

    // Empties this thread's key name table again.
    static void resetModuleState();
};

namespace keyconfig {

// The code of an exactly spelt key name, or -1 when the table lacks it.
int lookup(std::string_view name);

}  // namespace keyconfig
