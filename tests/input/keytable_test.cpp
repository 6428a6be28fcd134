// The key name table: its codes, and which spellings a lookup accepts.
#include "input/keyconfig/keytable.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// Each test starts and ends with the module state reset, so a table built by one test cannot make
// a later test's lookups succeed; EmptyUntilATableIsBuiltAndUnchangedByASecond depends on starting
// empty.
class KeyTableTest : public ::testing::Test {
protected:
    void SetUp() override { KeyTable::resetModuleState(); }
    void TearDown() override { KeyTable::resetModuleState(); }
};

// Checks the whole list: exactly 109 entries, each spelled with the KEY_ prefix, each code between
// 1 and 221, and no name or code given twice.
TEST_F(KeyTableTest, ListHas109DistinctNamesAndCodes) {
    const auto& keys = keyNameList;
    ASSERT_EQ(keys.size(), 109u);
    std::set<std::string_view> names;
    std::set<int> codes;
    for (const KeyName& key : keys) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_TRUE(key.name.starts_with("KEY_"));
        EXPECT_GE(key.code, 1);
        EXPECT_LE(key.code, 221);
        // std::set::insert reports false in .second when the value is already present, which is
        // how a repeated name or code is caught.
        EXPECT_TRUE(names.insert(key.name).second) << "name twice";
        EXPECT_TRUE(codes.insert(key.code).second) << "code twice";
    }
}

// Codes that the keyboard reports for these keys; a slip in the list shows here.
TEST_F(KeyTableTest, LookupGivesTheKeyboardCode) {
    const struct {
        const char* name;
        int code;
    } rows[] = {
        {"KEY_ESCAPE", 1},
        {"KEY_1", 2},
        {"KEY_9", 10},
        {"KEY_0", 11},
        {"KEY_MINUS", 12},
        {"KEY_BACK", 14},
        {"KEY_TAB", 15},
        {"KEY_Q", 16},
        {"KEY_RETURN", 28},
        {"KEY_A", 30},
        {"KEY_H", 35},
        {"KEY_SEMICOLON", 39},
        {"KEY_LSHIFT", 42},
        {"KEY_BACKSLASH", 43},
        {"KEY_N", 49},
        {"KEY_SPACE", 57},
        {"KEY_CAPSLOCK", 58},
        {"KEY_F1", 59},
        {"KEY_F10", 68},
        {"KEY_NUMLOCK", 69},
        {"KEY_NUMPAD7", 71},
        {"KEY_SUBTRACT", 74},
        {"KEY_NUMPAD5", 76},
        {"KEY_ADD", 78},
        {"KEY_NUMPAD0", 82},
        {"KEY_DECIMAL", 83},
        {"KEY_F11", 87},
        {"KEY_F12", 88},
        {"KEY_KANA", 112},
        {"KEY_CONVERT", 121},
        {"KEY_NOCONVERT", 123},
        {"KEY_YEN", 125},
        {"KEY_PREVTRACK", 144},
        {"KEY_AT", 145},
        {"KEY_COLON", 146},
        {"KEY_KANJI", 148},
        {"KEY_NUMPADENTER", 156},
        {"KEY_RCONTROL", 157},
        {"KEY_DIVIDE", 181},
        {"KEY_SYSRQ", 183},
        {"KEY_RALT", 184},
        {"KEY_PAUSE", 197},
        {"KEY_HOME", 199},
        {"KEY_UP", 200},
        {"KEY_PGUP", 201},
        {"KEY_LEFT", 203},
        {"KEY_END", 207},
        {"KEY_PGDN", 209},
        {"KEY_DELETE", 211},
        {"KEY_LWIN", 219},
        {"KEY_APPS", 221},
    };
    // Building a KeyTable is what makes lookup answer; without one, every lookup gives -1.
    KeyTable table;
    // The fixed rows pin sample codes independently of the list, so a wrong code in the list fails
    // here. The second loop checks that every list entry is found under its own name.
    for (const auto& row : rows) EXPECT_EQ(keyconfig::lookup(row.name), row.code) << row.name;
    for (const KeyName& key : keyNameList)
        EXPECT_EQ(keyconfig::lookup(key.name), key.code) << key.name;
}

// Lookup matches bytes exactly. Case differences, surrounding or inner whitespace, trailing bytes,
// a bare prefix, or names absent from the list all give -1.
TEST_F(KeyTableTest, LookupOfAnythingButAnExactNameGivesMinusOne) {
    using namespace std::string_view_literals;
    // The sv literals keep embedded NULs, so "KEY_A\0" is six bytes. The failure message prints
    // the size so such cases can be told apart from "KEY_A".
    const std::string_view rows[] = {
        ""sv,        "key_a"sv,  "Key_A"sv,   "KEY_a"sv,   " KEY_A"sv,
        "KEY_A "sv,  "KEY _A"sv, "KEY_A\t"sv, "KEY_A\0"sv, "KEY_EQUALS"sv,
        "KEY_F13"sv, "KEY_"sv,   "A"sv,       "KEY_AA"sv,  "\xEF\xBB\xBFKEY_A"sv,
    };
    KeyTable table;
    for (std::string_view name : rows)
        EXPECT_EQ(keyconfig::lookup(name), -1)
            << "\"" << name << "\" (" << name.size() << " bytes)";
}

// Lookup is empty before any table exists. A second table leaves every code as the first one set
// it, and a reset empties the lookup again.
TEST_F(KeyTableTest, EmptyUntilATableIsBuiltAndUnchangedByASecond) {
    EXPECT_EQ(keyconfig::lookup("KEY_A"), -1);
    KeyTable first;
    KeyTable second;
    for (const KeyName& key : keyNameList)
        EXPECT_EQ(keyconfig::lookup(key.name), key.code) << key.name;
    KeyTable::resetModuleState();
    EXPECT_EQ(keyconfig::lookup("KEY_A"), -1);
}

}  // namespace
