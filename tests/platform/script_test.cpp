// Reading demo scripts: what each line becomes, and which lines are refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/scripted/script.hpp"

namespace {

using platform::ScriptError;
using platform::ScriptItem;

// One item as "line:kind data", so a row states a whole script at once.
std::string describe(platform::Script script) {
    std::string text = script.initFails() ? "init-fails;" : "";
    if (script.usesPointer()) text += "pointer;";
    for (; script.current() != nullptr; script.advance()) {
        const ScriptItem& item = *script.current();
        text += std::to_string(item.line) + ":";
        switch (item.kind) {
            case ScriptItem::Kind::snapshot:
                text += "keys";
                for (int code : item.heldKeys) text += " " + std::to_string(code);
                if (item.pointer) {
                    text += " pointer " + std::to_string(item.pointer->x) + "," +
                            std::to_string(item.pointer->y) +
                            (item.pointer->pressed ? " pressed" : " up");
                }
                break;
            case ScriptItem::Kind::input: text += "input " + std::to_string(item.number); break;
            case ScriptItem::Kind::close: text += "close"; break;
            case ScriptItem::Kind::shot: text += "shot " + item.path; break;
        }
        text += ";";
    }
    return text;
}

struct AcceptedRow {
    const char* script;
    const char* items;
};

TEST(ScriptParse, ReadsEveryKindOfLine) {
    const AcceptedRow rows[] = {
        // keyboard snapshots: key codes ascending, whatever order they are written in
        {"KEY_SPACE KEY_NUMPAD2\n", "1:keys 57 80;"},
        {"KEY_NUMPAD2\tKEY_SPACE", "1:keys 57 80;"},
        {"KEY_A KEY_A\n", "1:keys 30;"},
        {"-\n", "1:keys;"},
        {"KEY_ESCAPE KEY_APPS KEY_0\n", "1:keys 1 11 221;"},
        // comments, blank lines and CR-LF line ends count as lines but make no item
        {"# start\n\n  KEY_Q  # quit\r\n-\r\n", "3:keys 16;4:keys;"},
        {"   \n#\n", ""},
        {"", ""},
        // number entry answers are raw: the back end checks no range
        {"input 123\n", "1:input 123;"},
        {"input -1\ninput 1000000\n", "1:input -1;2:input 1000000;"},
        {"input 2147483647", "1:input 2147483647;"},
        // window close and screenshots
        {"close\n", "1:close;"},
        {"shot shots/first.png\n", "1:shot shots/first.png;"},
        {"  shot a.png   # the end\n", "1:shot a.png;"},
        // the start failure is a setting of the whole run, wherever it stands
        {"-\ninit-fails\n-\n", "init-fails;1:keys;3:keys;"},
        {"-\nKEY_N\ninput 5\nshot a.png\nclose\n",
         "1:keys;2:keys 49;3:input 5;4:shot a.png;5:close;"},
        // the pointer: each line a snapshot with no key held; move keeps it
        // pressed or up, as the line before left it
        {"press 40 20\nmove 40 300\nrelease 40 300\n",
         "pointer;1:keys pointer 40,20 pressed;2:keys pointer 40,300 pressed;"
         "3:keys pointer 40,300 up;"},
        {"move 5 6\n-\nrelease -3 500\n",
         "pointer;1:keys pointer 5,6 up;2:keys;3:keys pointer -3,500 up;"},
    };
    for (const AcceptedRow& row : rows) {
        SCOPED_TRACE(row.script);
        EXPECT_EQ(describe(platform::parseScript(row.script)), row.items);
    }
}

struct RefusedRow {
    const char* script;
    int line;
    const char* reason;
};

TEST(ScriptParse, RefusesWhatItCannotRead) {
    const RefusedRow rows[] = {
        {"KEY_FOO\n", 1, "unknown key name 'KEY_FOO'"},
        {"-\n\n# lower case is no key name\nkey_a\n", 4, "unknown key name 'key_a'"},
        {"KEY_A KEY_EQUALS\n", 1, "unknown key name 'KEY_EQUALS'"},
        {"- KEY_A\n", 1, "\"-\" (no key held) stands alone on its line"},
        {"KEY_A -\n", 1, "\"-\" (no key held) stands alone on its line"},
        {"input\n", 1, "input takes one whole number, the entry's raw result"},
        {"input five\n", 1, "input takes one whole number, the entry's raw result"},
        {"input 12x\n", 1, "input takes one whole number, the entry's raw result"},
        {"input 1 2\n", 1, "input takes one whole number, the entry's raw result"},
        {"input 2147483648\n", 1, "input takes one whole number, the entry's raw result"},
        {"-\nclose now\n", 2, "close takes nothing after it"},
        {"shot\n", 1, "shot takes one file name ending in .png"},
        {"shot a.bmp\n", 1, "shot takes one file name ending in .png"},
        {"shot a.png b.png\n", 1, "shot takes one file name ending in .png"},
        {"init-fails please\n", 1, "init-fails takes nothing after it"},
        {"press 40\n", 1, "press takes two whole numbers, x and y in the game's pixels"},
        {"move 1 2 3\n", 1, "move takes two whole numbers, x and y in the game's pixels"},
        {"release x 2\n", 1, "release takes two whole numbers, x and y in the game's pixels"},
        {"press 1 2 KEY_A\n", 1, "press takes two whole numbers, x and y in the game's pixels"},
        {"Close\n", 1, "unknown key name 'Close'"},
        // What the script holds is shown escaped: it may be anything.
        {"-\n\x1B[2J\n", 2, "unknown key name '\\x1B[2J'"},
    };
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.script);
        try {
            platform::parseScript(row.script);
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), row.line);
            EXPECT_STREQ(error.what(), row.reason);
        }
    }
}

TEST(ScriptParse, NamesKeysByTheKeyTable) {
    const struct {
        int code;
        const char* name;
    } rows[] = {{1, "KEY_ESCAPE"}, {30, "KEY_A"}, {156, "KEY_NUMPADENTER"},
                {207, "KEY_END"},  {0, ""},       {13, ""},
                {222, ""},         {-1, ""},      {256, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(platform::keyNameOf(row.code), row.name);
    }
}

}  // namespace
