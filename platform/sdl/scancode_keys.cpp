// The scancode to key name table. Keys are matched by what they are, not by
// where a Japanese layout puts them: SDL reports positions of a US keyboard.
#include "platform/sdl/scancode_keys.hpp"

#include "input/keyconfig/keytable.hpp"

namespace platform {

namespace {

// Each SDL scancode is paired with a key name, and that name must be spelt exactly as in
// keyNameList, or keyCodeOfName gives 0. Order does not matter for the code table, but a scancode
// listed twice would have its later entry overwrite the earlier one. Keys whose scancode names
// differ from their key names, such as the international and keypad codes, are paired by what the
// key is, as the file's opening note says.
constexpr ScancodeKey scancodeKeys[] = {
    {SDL_SCANCODE_BACKSPACE, "KEY_BACK"},
    {SDL_SCANCODE_TAB, "KEY_TAB"},
    {SDL_SCANCODE_RETURN, "KEY_RETURN"},
    {SDL_SCANCODE_LSHIFT, "KEY_LSHIFT"},
    {SDL_SCANCODE_RSHIFT, "KEY_RSHIFT"},
    {SDL_SCANCODE_LCTRL, "KEY_LCONTROL"},
    {SDL_SCANCODE_RCTRL, "KEY_RCONTROL"},
    {SDL_SCANCODE_ESCAPE, "KEY_ESCAPE"},
    {SDL_SCANCODE_SPACE, "KEY_SPACE"},
    {SDL_SCANCODE_PAGEUP, "KEY_PGUP"},
    {SDL_SCANCODE_PAGEDOWN, "KEY_PGDN"},
    {SDL_SCANCODE_END, "KEY_END"},
    {SDL_SCANCODE_HOME, "KEY_HOME"},
    {SDL_SCANCODE_LEFT, "KEY_LEFT"},
    {SDL_SCANCODE_UP, "KEY_UP"},
    {SDL_SCANCODE_RIGHT, "KEY_RIGHT"},
    {SDL_SCANCODE_DOWN, "KEY_DOWN"},
    {SDL_SCANCODE_INSERT, "KEY_INSERT"},
    {SDL_SCANCODE_DELETE, "KEY_DELETE"},
    {SDL_SCANCODE_MINUS, "KEY_MINUS"},
    {SDL_SCANCODE_INTERNATIONAL3, "KEY_YEN"},
    {SDL_SCANCODE_AUDIOPREV, "KEY_PREVTRACK"},
    {SDL_SCANCODE_PERIOD, "KEY_PERIOD"},
    {SDL_SCANCODE_SLASH, "KEY_SLASH"},
    {SDL_SCANCODE_LALT, "KEY_LALT"},
    {SDL_SCANCODE_RALT, "KEY_RALT"},
    {SDL_SCANCODE_SCROLLLOCK, "KEY_SCROLL"},
    {SDL_SCANCODE_SEMICOLON, "KEY_SEMICOLON"},
    {SDL_SCANCODE_KP_COLON, "KEY_COLON"},
    {SDL_SCANCODE_LEFTBRACKET, "KEY_LBRACKET"},
    {SDL_SCANCODE_RIGHTBRACKET, "KEY_RBRACKET"},
    {SDL_SCANCODE_KP_AT, "KEY_AT"},
    {SDL_SCANCODE_BACKSLASH, "KEY_BACKSLASH"},
    {SDL_SCANCODE_COMMA, "KEY_COMMA"},
    {SDL_SCANCODE_LANG5, "KEY_KANJI"},  // Hankaku/Zenkaku, labelled kanji on Japanese keyboards
    {SDL_SCANCODE_INTERNATIONAL4, "KEY_CONVERT"},
    {SDL_SCANCODE_INTERNATIONAL5, "KEY_NOCONVERT"},
    {SDL_SCANCODE_INTERNATIONAL2, "KEY_KANA"},
    {SDL_SCANCODE_APPLICATION, "KEY_APPS"},
    {SDL_SCANCODE_CAPSLOCK, "KEY_CAPSLOCK"},
    {SDL_SCANCODE_PRINTSCREEN, "KEY_SYSRQ"},  // the key that carries SysRq on PC keyboards
    {SDL_SCANCODE_PAUSE, "KEY_PAUSE"},
    {SDL_SCANCODE_LGUI, "KEY_LWIN"},
    {SDL_SCANCODE_RGUI, "KEY_RWIN"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "KEY_NUMLOCK"},
    {SDL_SCANCODE_KP_0, "KEY_NUMPAD0"},
    {SDL_SCANCODE_KP_1, "KEY_NUMPAD1"},
    {SDL_SCANCODE_KP_2, "KEY_NUMPAD2"},
    {SDL_SCANCODE_KP_3, "KEY_NUMPAD3"},
    {SDL_SCANCODE_KP_4, "KEY_NUMPAD4"},
    {SDL_SCANCODE_KP_5, "KEY_NUMPAD5"},
    {SDL_SCANCODE_KP_6, "KEY_NUMPAD6"},
    {SDL_SCANCODE_KP_7, "KEY_NUMPAD7"},
    {SDL_SCANCODE_KP_8, "KEY_NUMPAD8"},
    {SDL_SCANCODE_KP_9, "KEY_NUMPAD9"},
    {SDL_SCANCODE_KP_MULTIPLY, "KEY_MULTIPLY"},
    {SDL_SCANCODE_KP_PLUS, "KEY_ADD"},
    {SDL_SCANCODE_KP_MINUS, "KEY_SUBTRACT"},
    {SDL_SCANCODE_KP_PERIOD, "KEY_DECIMAL"},
    {SDL_SCANCODE_KP_DIVIDE, "KEY_DIVIDE"},
    {SDL_SCANCODE_KP_ENTER, "KEY_NUMPADENTER"},
    {SDL_SCANCODE_F1, "KEY_F1"},
    {SDL_SCANCODE_F2, "KEY_F2"},
    {SDL_SCANCODE_F3, "KEY_F3"},
    {SDL_SCANCODE_F4, "KEY_F4"},
    {SDL_SCANCODE_F5, "KEY_F5"},
    {SDL_SCANCODE_F6, "KEY_F6"},
    {SDL_SCANCODE_F7, "KEY_F7"},
    {SDL_SCANCODE_F8, "KEY_F8"},
    {SDL_SCANCODE_F9, "KEY_F9"},
    {SDL_SCANCODE_F10, "KEY_F10"},
    {SDL_SCANCODE_F11, "KEY_F11"},
    {SDL_SCANCODE_F12, "KEY_F12"},
    {SDL_SCANCODE_A, "KEY_A"},
    {SDL_SCANCODE_B, "KEY_B"},
    {SDL_SCANCODE_C, "KEY_C"},
    {SDL_SCANCODE_D, "KEY_D"},
    {SDL_SCANCODE_E, "KEY_E"},
    {SDL_SCANCODE_F, "KEY_F"},
    {SDL_SCANCODE_G, "KEY_G"},
    {SDL_SCANCODE_H, "KEY_H"},
    {SDL_SCANCODE_I, "KEY_I"},
    {SDL_SCANCODE_J, "KEY_J"},
    {SDL_SCANCODE_K, "KEY_K"},
    {SDL_SCANCODE_L, "KEY_L"},
    {SDL_SCANCODE_M, "KEY_M"},
    {SDL_SCANCODE_N, "KEY_N"},
    {SDL_SCANCODE_O, "KEY_O"},
    {SDL_SCANCODE_P, "KEY_P"},
    {SDL_SCANCODE_Q, "KEY_Q"},
    {SDL_SCANCODE_R, "KEY_R"},
    {SDL_SCANCODE_S, "KEY_S"},
    {SDL_SCANCODE_T, "KEY_T"},
    {SDL_SCANCODE_U, "KEY_U"},
    {SDL_SCANCODE_V, "KEY_V"},
    {SDL_SCANCODE_W, "KEY_W"},
    {SDL_SCANCODE_X, "KEY_X"},
    {SDL_SCANCODE_Y, "KEY_Y"},
    {SDL_SCANCODE_Z, "KEY_Z"},
    {SDL_SCANCODE_0, "KEY_0"},
    {SDL_SCANCODE_1, "KEY_1"},
    {SDL_SCANCODE_2, "KEY_2"},
    {SDL_SCANCODE_3, "KEY_3"},
    {SDL_SCANCODE_4, "KEY_4"},
    {SDL_SCANCODE_5, "KEY_5"},
    {SDL_SCANCODE_6, "KEY_6"},
    {SDL_SCANCODE_7, "KEY_7"},
    {SDL_SCANCODE_8, "KEY_8"},
    {SDL_SCANCODE_9, "KEY_9"},
};

// A linear search in which the first name that matches wins. An unknown name gives 0, the same
// value an unlisted scancode has in the code table, so a misspelt entry silently acts like an
// unmapped key.
int keyCodeOfName(std::string_view name) {
    for (const KeyName& key : keyNameList) {
        if (key.name == name) return key.code;
    }
    return 0;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const ScancodeKey> scancodeKeyList() { return scancodeKeys; }

ScancodeKeyCodes makeScancodeKeyCodes() {
    // Value-initialised so that every scancode missing from the table maps to 0. Each lookup below
    // scans the whole name list, so the table is built once and kept rather than searched per key
    // event.
    ScancodeKeyCodes codes{};
    // The table is indexed by the scancode's numeric value, so every scancode listed above must
    // fit within ScancodeKeyCodes.
    for (const ScancodeKey& key : scancodeKeys) codes[key.scancode] = keyCodeOfName(key.keyName);
    return codes;
}

}  // namespace platform
