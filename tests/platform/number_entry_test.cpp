// Editing rules of the window's number entry field: what is typed, refused,
// confirmed or cancelled.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdl/number_entry.hpp"

namespace {

using platform::NumberEntry;

// Keystrokes: a digit, 'b' for Backspace.
NumberEntry typed(NumberEntry entry, const std::string& keys) {
    // Each character is one keystroke. 'b' erases the last digit; any other character becomes key
    // - '0', so '7' types 7.
    for (char key : keys) {
        if (key == 'b') {
            entry.erase();
        } else {
            entry.typeDigit(key - '0');
        }
    }
    // The entry is taken by value, so the caller's entry stays untouched and the edited copy is
    // returned.
    return entry;
}

struct EntryRow {
    const char* what;
    int largest;
    int smallest;
    const char* keys;
    const char* shown;
    std::optional<int> confirmed;  // nothing: the confirmation is refused
};

TEST(NumberEntry, TypingAndConfirming) {
    // Each row is built with cancel enabled. An empty field then confirms with the cancel answer,
    // largest + 1: 999999 gives 1000000. A digit is refused when it would exceed the digit count
    // or the largest value, so with largest 250, typing "260" stops at "26". A value below the
    // smallest stays shown but confirms to nothing.
    const EntryRow rows[] = {
        {"a seed", 999999, 0, "42", "42", 42},
        {"the largest seed", 999999, 0, "999999", "999999", 999999},
        {"zero", 999999, 0, "0", "0", 0},
        {"a seventh digit is refused", 999999, 0, "1234567", "123456", 123456},
        {"a lone zero is replaced", 999999, 0, "07", "7", 7},
        {"backspace takes the last digit", 999999, 0, "129b", "12", 12},
        {"backspace on nothing does nothing", 999999, 0, "bb5", "5", 5},
        {"a digit past the largest is refused", 250, 0, "260", "26", 26},
        {"the largest itself is taken", 250, 0, "250", "250", 250},
        {"below the smallest is refused", 999, 100, "99", "99", std::nullopt},
        {"the smallest itself is taken", 999, 100, "100", "100", 100},
        {"an empty field cancels", 999999, 0, "", "", 1000000},
        {"erased back to empty cancels", 999999, 0, "4b", "", 1000000},
    };
    for (const EntryRow& row : rows) {
        SCOPED_TRACE(row.what);
        const NumberEntry entry = typed(NumberEntry(row.largest, row.smallest, true), row.keys);
        EXPECT_EQ(entry.text(), row.shown);
        EXPECT_EQ(entry.confirm(), row.confirmed);
    }
}

// With largest 99, "99" then 1 would make 991, so the 1 is refused and reported false. The value
// 10 is refused as not being a digit.
TEST(NumberEntry, EditsReportWhetherTheyTookEffect) {
    NumberEntry entry(99, 0, true);
    EXPECT_FALSE(entry.erase());
    EXPECT_TRUE(entry.typeDigit(9));
    EXPECT_TRUE(entry.typeDigit(9));
    EXPECT_FALSE(entry.typeDigit(1));
    EXPECT_FALSE(entry.typeDigit(10)) << "not a digit";
    EXPECT_TRUE(entry.erase());
    EXPECT_EQ(entry.text(), "9");
}

// maxDigits is the number of decimal digits in largest, with 0 counting as one digit, so
// 2147483647 allows 10.
TEST(NumberEntry, DigitsAllowedFollowTheLargestNumber) {
    const struct {
        int largest;
        int digits;
    } rows[] = {{0, 1}, {9, 1}, {10, 2}, {999999, 6}, {1000000, 7}, {2147483647, 10}};
    for (const auto& row : rows) {
        EXPECT_EQ(NumberEntry(row.largest, 0, true).maxDigits(), row.digits) << row.largest;
    }
}

// For the largest int, largest + 1 cannot be formed as an int, so only a positive answer is
// required.
TEST(NumberEntry, CancelAnswersOneMoreThanTheLargest) {
    EXPECT_EQ(NumberEntry(999999, 0, true).cancel(), 1000000);
    EXPECT_EQ(NumberEntry(5, 0, true).cancel(), 6);
    // The cancel answer must stay an int even for the largest int.
    const std::optional<int> topCancel = NumberEntry(2147483647, 0, true).cancel();
    ASSERT_TRUE(topCancel.has_value());
    EXPECT_GT(*topCancel, 0);
}

// With cancel disabled, neither cancel nor confirming an empty field yields a value, so the entry
// cannot be ended either way.
TEST(NumberEntry, WithoutCancelNeitherEscapeNorAnEmptyFieldEndsIt) {
    const NumberEntry entry(999999, 0, false);
    EXPECT_EQ(entry.cancel(), std::nullopt);
    EXPECT_EQ(entry.confirm(), std::nullopt);
}

}  // namespace
