// Loading key map files: which lines bind, which are skipped, which stop the
// reading, and the two errors that end the game.
#include "input/keyconfig/keyconfig.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/dx/fatal_error.hpp"
#include "input/keyconfig/keytable.hpp"
#include "tests/fixtures/example_keymap.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Bindings = std::vector<std::pair<int, std::string>>;

// Fixture for the key map tests. Each test starts with KeyConfig's module state reset, and
// TearDown resets both KeyConfig and KeyTable again, so no bindings carry over from one test to
// the next.
class KeyConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The KeyTable is only constructed and dropped at the end of SetUp. Its module state is
        // reset in TearDown.
        KeyTable table;
        KeyConfig::resetModuleState();
    }
    void TearDown() override {
        KeyConfig::resetModuleState();
        KeyTable::resetModuleState();
    }

    // Writes `text` to keymap.txt in the temporary folder and loads that file. The result is the
    // number of bindings, 0 when there are none, or minus the line number of the first refused
    // line. For example, "KEY_A=1\nKEY_EQUALS=2\n" returns -2 with KEY_A still bound.
    std::int32_t load(std::string_view text) {
        return KeyConfig::load(folder.write("keymap.txt", text));
    }

    // The first bindings are exactly `expected`; every later one is unfilled.
    static void expectBindings(const Bindings& expected) {
        // Every slot up to bindingLimit is checked, not just the expected ones. A slot left over
        // from an earlier load in the same test therefore fails unless it is listed in `expected`.
        for (unsigned i = 0; i < KeyConfig::bindingLimit; ++i) {
            // {0, ""} is what getKeyCode and getCommand report for a slot that no load has filled.
            Bindings::value_type unfilled{0, ""};
            const auto& want = i < expected.size() ? expected[i] : unfilled;
            EXPECT_EQ(KeyConfig::getKeyCode(i), want.first) << "binding " << i;
            EXPECT_EQ(KeyConfig::getCommand(i), want.second) << "binding " << i;
        }
    }

    testsupport::TempFolder folder;
};

std::string replaceLine4(std::string text, const std::string& line) {
    std::size_t start = text.find("KEY_NUMPAD4");
    return text.replace(start, text.find('\n', start) - start, line);
}

// One load case: a name for the trace, the file's bytes, the expected return value, and the
// bindings expected in slot order.
struct LoadRow {
    const char* name;
    std::string text;
    std::int32_t result;
    Bindings bindings;
};

const LoadRow loadRows[] = {
    {"the example file",
     exampleKeymapFile,
     14,
     {{71, "7"},
      {75, "4"},
      {79, "1"},
      {73, "9"},
      {77, "6"},
      {81, "3"},
      {76, "5"},
      {80, "2"},
      {35, "H"},
      {49, "N"},
      {19, "R"},
      {20, "T"},
      {16, "Q"},
      {57, "25"}}},
    {"the example with no = on line 4 keeps line 3's binding",
     replaceLine4(exampleKeymapFile, "KEY_NUMPAD4 4"),
     -4,
     {{71, "7"}}},

    // Nothing to bind
    {"empty file", "", 0, {}},
    {"only comments and empty lines", "// a\n\n;b\n\r\n \t|\n", 0, {}},
    {"a single ;", ";", 0, {}},
    {"a first line that is empty", "\nKEY_A=1", 1, {{30, "1"}}},

    // Blanks, TABs and bars mean nothing anywhere
    {"blanks and TABs inside the name", " K E Y\t_A\t= 7 ", 1, {{30, "7"}}},
    {"a bar inside the command", "KEY_A = 7|4", 1, {{30, "74"}}},
    {"bars in the name", "|KEY|_A|=1", 1, {{30, "1"}}},
    {"comment markers after blanks", "   // x\n\t; y\n | //z\nKEY_A=1", 1, {{30, "1"}}},
    {"a comment made of / and / apart", "/ / not a binding", 0, {}},

    // The end marker
    {"END stops the reading", "KEY_A=1\nEND\nKEY_B=2\n", 1, {{30, "1"}}},
    {"END spelt with blanks", "KEY_A=1\nE N D\nKEY_B=2\n", 1, {{30, "1"}}},
    {"lines after END are not read, even bad ones", "END\nnonsense\n\xFF\xFE", 0, {}},
    {"end in lower case is a line without =", "KEY_A=1\nend\nKEY_B=2\n", -2, {{30, "1"}}},
    {"END with more after it is a line without =", "ENDE\n", -1, {}},
    {"END= is a binding of an unknown key", "END=1\n", -1, {}},

    // The command text
    {"nothing after = is a binding that does nothing", "KEY_A=\n", 1, {{30, ""}}},
    {"everything after the first = is command text", "KEY_A = 7 = // ; x", 1, {{30, "7=//;x"}}},
    {"bytes that are no commands are kept", "KEY_A=qr8z", 1, {{30, "qr8z"}}},
    {"a NUL byte is part of the command",
     std::string("KEY_A=1\0"
                 "2\n",
                 10),
     1,
     {{30, std::string("1\0"
                       "2",
                       3)}}},
    {"every UTF-8 length at its limits is kept unchanged",
     "KEY_A=\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
     "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     1,
     {{30,
       "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
       "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}}},
    {"text in a comment may be any UTF-8", "// caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9D\x84\x9E\n", 0, {}},

    // Key names
    {"Escape is stored like any key", "KEY_ESCAPE=Q", 1, {{1, "Q"}}},
    {"the same key twice is two bindings", "KEY_A=7\nKEY_A=5\n", 2, {{30, "7"}, {30, "5"}}},
    {"unknown name", "KEY_A=1\nKEY_EQUALS=2\n", -2, {{30, "1"}}},
    {"empty name", "=7", -1, {}},
    {"name in lower case", "key_a=7", -1, {}},
    {"no = at all", "KEY_A", -1, {}},
    {"a NUL byte in the name", std::string("KEY_A\0=1", 8), -1, {}},

    // Line ends and line numbers
    {"CR LF lines", "KEY_A=1\r\nKEY_B=2\r\n", 2, {{30, "1"}, {48, "2"}}},
    {"CR alone ends no line", "KEY_A=1\rKEY_B=2\r", 1, {{30, "1KEY_B=2"}}},
    {"CR alone after a comment hides the rest", "// c\rKEY_A=1\r", 0, {}},
    {"empty lines and comments are counted", "\n//\n;\n\nbad\n", -5, {}},

    // The byte order mark
    {"mark on line 1 before a binding", "\xEF\xBB\xBFKEY_B=2", 1, {{48, "2"}}},
    {"mark on line 1 after blanks", " \t\xEF\xBB\xBFKEY_B=2", 1, {{48, "2"}}},
    {"only one mark is removed", "\xEF\xBB\xBF\xEF\xBB\xBFKEY_A=1", -1, {}},
    {"a mark on line 2 stays in the name", "KEY_A=1\n\xEF\xBB\xBFKEY_B=2", -2, {{30, "1"}}},
    {"a mark on line 2 before a comment stays", "\n\xEF\xBB\xBF// c\n", -2, {}},
};

// The fixture's SetUp runs once for the whole table, so each row resets the state itself.
// Otherwise a longer earlier row would leave filled slots that expectBindings reports.
TEST_F(KeyConfigTest, LoadsBindingsLineByLine) {
    for (const LoadRow& row : loadRows) {
        SCOPED_TRACE(row.name);
        KeyConfig::resetModuleState();
        EXPECT_EQ(load(row.text), row.result);
        expectBindings(row.bindings);
    }
}

// A file of `count` binding lines, each ending in LF, binding key names in list
// order to the commands "0", "1", ...
std::string bindingLines(int count, Bindings& bindings) {
    // Names are taken cyclically with i % keyNameList.size(), so a count larger than the list
    // repeats keys. That is allowed, because the same key twice makes two bindings.
    std::string text;
    const auto& keys = keyNameList;
    for (int i = 0; i < count; ++i) {
        const KeyName& key = keys[i % keys.size()];
        text += std::string(key.name) + "=" + std::to_string(i) + "\n";
        bindings.emplace_back(key.code, std::to_string(i));
    }
    return text;
}

TEST_F(KeyConfigTest, RefusesAnyLineAfterTheSixtyFourthBinding) {
    const struct {
        const char* name;
        int bindingLines;
        std::string after;
        std::int32_t result;
        Bindings boundAfter;
    } rows[] = {
        {"64 bindings and nothing more", 64, "", 64, {}},
        {"63 bindings, a comment, a 64th", 63, "// c\nKEY_SPACE=5\n", 64, {{57, "5"}}},
        {"30 bindings and an empty line", 30, "\n", 30, {}},
        {"64 bindings and an empty line", 64, "\n", -65, {}},
        {"64 bindings and a line of blanks", 64, "  \r\n", -65, {}},
        {"64 bindings and a comment", 64, "// more\n", -65, {}},
        {"64 bindings and END", 64, "END\n", -65, {}},
        {"64 bindings and a 65th", 64, "KEY_A=1\n", -65, {}},
        {"64 bindings and a line that is not UTF-8", 64, "\xFF\n", -65, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KeyConfig::resetModuleState();
        Bindings bindings;
        std::string text = bindingLines(row.bindingLines, bindings) + row.after;
        // Appends the bindings made by `after`, so the expected slots follow the file order.
        bindings.insert(bindings.end(), row.boundAfter.begin(), row.boundAfter.end());
        EXPECT_EQ(load(text), row.result);
        expectBindings(bindings);
    }
}

TEST_F(KeyConfigTest, RefusesLinesThatAreNotUtf8) {
    const struct {
        const char* name;
        std::string text;
        int line = 1;
    } rows[] = {
        {"a byte that never starts a character", "\xFF"},
        {"a lone continuation byte", "KEY_A=\x80"},
        {"a cut-off character in a comment", "// caf\xC3"},
        {"a cut-off character before the line end", "KEY_A=\xE3\x81\nKEY_B=2\n"},
        {"a cut-off four-byte character", "// \xF0\x9F\x98"},
        {"overlong two bytes", "// \xC0\xAF"},
        {"overlong two bytes, highest", "// \xC1\xBF"},
        {"overlong three bytes", "// \xE0\x80\xAF"},
        {"overlong four bytes", "// \xF0\x80\x80\xAF"},
        {"a surrogate", "// \xED\xA0\x80"},
        {"the last surrogate", "// \xED\xBF\xBF"},
        {"above U+10FFFF", "// \xF4\x90\x80\x80"},
        {"a lead byte past F4", "// \xF5\x80\x80\x80"},
        {"a broken character on line 3 after good ones", "KEY_A=1\n\n; \xE2\x28\xA1\n", 3},
        {"a half byte order mark on line 1", "\xEF\xBB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            load(row.text);
            ADD_FAILURE() << "loaded without an error";
        } catch (const KeyMapFileError& error) {
            EXPECT_EQ(error.what(), (folder.path() / "keymap.txt").string() + " line " +
                                        std::to_string(row.line) + ": invalid UTF-8 sequence");
        }
    }
}

// Moves into the temporary folder so the relative path resolves there. The message quotes the path
// exactly as it was given, together with the open mode and the system's reason.
TEST_F(KeyConfigTest, AMissingFileNamesThePathAndTheCause) {
    testsupport::WorkingFolder inFolder(folder.path());
    try {
        KeyConfig::load("config/keymap.txt");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const KeyMapFileError& error) {
        EXPECT_STREQ(
            error.what(),
            "Cannot open file `config/keymap.txt' in mode `rb' (No such file or directory)");
    }
}

// A folder opens on some systems but cannot be read; it must not pass for an
// empty key map.
TEST_F(KeyConfigTest, AFolderInPlaceOfTheFileIsAnError) {
    // A directory now stands where the file would be.
    std::filesystem::create_directory(folder.path() / "keymap.txt");
    std::string path = (folder.path() / "keymap.txt").string();
    try {
        KeyConfig::load(path);
        ADD_FAILURE() << "loaded a folder";
    } catch (const KeyMapFileError& error) {
        // The reason text comes from strerror(EISDIR), so the expectation follows the C library's
        // own wording.
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file `" + path + "' in mode `rb' (" + std::strerror(EISDIR) + ")");
    }
}

TEST_F(KeyConfigTest, ALaterLoadOverwritesFromTheStartAndKeepsTheRest) {
    ASSERT_EQ(load("KEY_A=1\nKEY_B=2\nKEY_C=3\n"), 3);
    ASSERT_EQ(load("KEY_Z=9\nnonsense\n"), -2);
    expectBindings({{44, "9"}, {48, "2"}, {46, "3"}});
}

// Every index from 64 up to UINT_MAX reads as an unfilled slot after a full load. None of them
// fails.
TEST_F(KeyConfigTest, IndexesPastTheLastBindingReadAsUnfilled) {
    Bindings bindings;
    ASSERT_EQ(load(bindingLines(64, bindings)), 64);
    for (unsigned index : {64u, 65u, 1000u, UINT_MAX}) {
        EXPECT_EQ(KeyConfig::getKeyCode(index), 0) << index;
        EXPECT_EQ(KeyConfig::getCommand(index), "") << index;
    }
}

// Counts this process's open descriptors through /proc. The iterator's own descriptor is counted
// on every call, so two counts can be compared.
std::size_t openFileCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Covers the four ways a load can end: success, a refused line, an invalid UTF-8 error, and going
// over the binding limit. Each must leave the descriptor count where it started.
TEST_F(KeyConfigTest, ClosesTheFileWhicheverWayTheLoadEnds) {
    Bindings full;
    const std::string rows[] = {"KEY_A=1\n", "nonsense\n", "// \xFF\n",
                                bindingLines(64, full) + "KEY_A=1\n"};
    std::size_t before = openFileCount();
    for (const std::string& text : rows) {
        try {
            load(text);
        } catch (const KeyMapFileError&) {
        }
        EXPECT_EQ(openFileCount(), before) << "after loading: " << text.substr(0, 20);
    }
}

// The commands of all bindings are joined into one string before searching. A command such as "25"
// therefore covers both '2' and '5'. Each character of "12345679HNQRT" must appear in some
// command.
TEST_F(KeyConfigTest, TheShippedKeyMapLoadsAndCoversEveryCommand) {
    std::int32_t result = KeyConfig::load(TAVREL_SOURCE_DIR "/config/keymap.txt");
    ASSERT_GT(result, 0);
    std::string commands;
    for (int i = 0; i < result; ++i) {
        EXPECT_NE(KeyConfig::getKeyCode(i), 0) << "binding " << i;
        commands += KeyConfig::getCommand(i);
    }
    for (char command : std::string("12345679HNQRT"))
        EXPECT_NE(commands.find(command), std::string::npos) << "nothing runs " << command;
}

}  // namespace
