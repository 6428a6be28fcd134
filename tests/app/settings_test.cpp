// The player's settings file: what each kind of line gives, that a bad line is
// told and costs only itself, and that an unreadable file says why.
#include "app/settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.hpp"

namespace {

// The scale the tests expect when a file says auto, so that auto is told apart from nullopt, which
// means no scale line was read.
constexpr int autoScale = 0;

// Each text must read with no problems at all: blank lines, comments, spaces and tabs around the
// parts, a CR before the newline, a trailing comment and one leading byte order mark are all
// accepted.
TEST(ParseSettings, ReadsTheScale) {
    struct Row {
        const char* text;
        std::optional<int> scale;
    };
    const Row rows[] = {
        {"", std::nullopt},
        {"# only a comment\n\n   \n", std::nullopt},
        {"scale = 3\n", 3},
        {"scale=1", 1},
        {"  scale\t=\t8  \r\n", 8},
        {"scale = auto\n", autoScale},
        {"scale = 2 # sharp and small enough\n", 2},
        {"# scale = 5\nscale = 4\n", 4},
        {"scale = 2\nscale = auto\n", autoScale},  // the later line wins
        {"\xEF\xBB\xBFscale = 2\n", 2},            // a byte order mark, as editors write it
    };
    for (const Row& row : rows) {
        const SettingsRead read = parseSettings(row.text);
        // Streaming row.text names the failing row, since the loop itself gives no trace.
        EXPECT_EQ(read.problems, std::vector<std::string>{}) << row.text;
        EXPECT_EQ(read.settings.scale, row.scale) << row.text;
    }
}

// Each bad text is parsed three ways, alone, between two good lines and before one, to show it
// yields exactly its own message and stops no other line from being read.
TEST(ParseSettings, ABadLineIsToldAndCostsOnlyItself) {
    struct Row {
        const char* text;
        const char* problem;
    };
    const Row rows[] = {
        {"scale = 0\n", "line 1: scale takes 1 to 8 or auto, not '0'"},
        {"scale = 9\n", "line 1: scale takes 1 to 8 or auto, not '9'"},
        {"scale = 2x\n", "line 1: scale takes 1 to 8 or auto, not '2x'"},
        {"scale = -1\n", "line 1: scale takes 1 to 8 or auto, not '-1'"},
        {"scale = Auto\n", "line 1: scale takes 1 to 8 or auto, not 'Auto'"},
        {"scale =\n", "line 1: scale takes 1 to 8 or auto, not ''"},
        {"scale = 2 3\n", "line 1: scale takes 1 to 8 or auto, not '2 3'"},
        {"scale 2\n", "line 1: 'scale 2' is not a setting (name = value)"},
        {"# big\nzoom = 2\n", "line 2: unknown setting 'zoom'"},
        {"Scale = 2\n", "line 1: unknown setting 'Scale'"},
        {"= 2\n", "line 1: unknown setting ''"},
        // What the player wrote is shown escaped, never as raw bytes on a terminal.
        {"scale = \x1B[31m\n", "line 1: scale takes 1 to 8 or auto, not '\\x1B[31m'"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFscale = 2\n", "line 1: unknown setting '\\xEF\\xBB\\xBFscale'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const SettingsRead alone = parseSettings(row.text);
        EXPECT_EQ(alone.problems, std::vector<std::string>{row.problem});
        // Even a value that almost fits, such as 0 or 9, leaves the scale unset rather than
        // clamped.
        EXPECT_EQ(alone.settings.scale, std::nullopt);
        // Between two good lines, the bad one is skipped and the good ones read.
        const SettingsRead between =
            parseSettings(std::string("scale = 3\n") + row.text + "\nscale = 2\n");
        // The last good line still sets the scale, so reading went on past the bad line.
        EXPECT_EQ(between.settings.scale, 2);
        // row.text already ends in a newline, so the added one makes an empty line, and the single
        // expected problem shows that the empty line adds none.
        const SettingsRead before = parseSettings(std::string(row.text) + "\nscale = 3\n");
        EXPECT_EQ(before.settings.scale, 3);
        EXPECT_EQ(before.problems.size(), 1u);
    }
}

TEST(ParseSettings, EveryBadLineIsToldTheFirstInTheWelcome) {
    const struct {
        const char* text;
        std::optional<int> scale;
        std::vector<std::string> problems;
        const char* welcome;
    } rows[] = {
        {"fullscreen = yes\nscale = 2\n",
         2,
         {"line 1: unknown setting 'fullscreen'"},
         "Line(1) no such setting"},
        {"scale = 4\nscale 2\nscale = big\n",
         4,
         {"line 2: 'scale 2' is not a setting (name = value)",
          "line 3: scale takes 1 to 8 or auto, not 'big'"},
         "Line(2) not name = value"},
        {"\n\n\nscale = 10\n",
         std::nullopt,
         {"line 4: scale takes 1 to 8 or auto, not '10'"},
         "Line(4) scale 1-8 or auto"},
        {"scale = 2\n", 2, {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const SettingsRead read = parseSettings(row.text);
        EXPECT_EQ(read.settings.scale, row.scale);
        EXPECT_EQ(read.problems, row.problems);
        EXPECT_EQ(welcomeNote(read), row.welcome);
    }
}

// A 100000-character line with no '=' is quoted as its first 60 characters plus "...", and the
// good line before it still sets scale 2.
TEST(ParseSettings, AHugeBadLineIsQuotedShort) {
    const std::string huge(100'000, 'x');
    const SettingsRead read = parseSettings("scale = 2\n" + huge + "\n");
    EXPECT_EQ(read.problems, std::vector<std::string>{"line 2: '" + std::string(60, 'x') +
                                                      "...' is not a setting (name = value)"});
    EXPECT_EQ(read.settings.scale, 2);
}

// A missing file, even inside a missing folder, gives no problem; a readable file's problems are
// prefixed with its path, and a path that cannot be read gives one problem carrying the system's
// reason.
TEST(ReadSettingsFile, AMissingFileIsNoProblemAnUnreadableOneIs) {
    testsupport::TempFolder folder;
    EXPECT_TRUE(readSettingsFile(folder.path() / "settings.txt").problems.empty());
    EXPECT_TRUE(readSettingsFile(folder.path() / "no folder" / "settings.txt").problems.empty());

    const std::string good = folder.write("good/settings.txt", "scale = 2\n");
    EXPECT_EQ(readSettingsFile(good).settings.scale, 2);

    const std::string bad = folder.write("bad/settings.txt", "scale = huge\n");
    EXPECT_EQ(readSettingsFile(bad).problems,
              std::vector<std::string>{bad + " line 1: scale takes 1 to 8 or auto, not 'huge'"});

    // folder.write created "good" as a folder above, so reading it as a file fails with "Is a
    // directory".
    const auto directory = folder.path() / "good";
    // A failed read leaves the settings empty, so the scale stays nullopt.
    const SettingsRead read = readSettingsFile(directory);
    EXPECT_EQ(read.problems,
              std::vector<std::string>{directory.string() + ": cannot be read (Is a directory)"});
    EXPECT_EQ(read.settings.scale, std::nullopt);

    // The welcome block's short word for each, in the key map's own words.
    EXPECT_EQ(welcomeNote(readSettingsFile(good)), "");
    EXPECT_EQ(welcomeNote(readSettingsFile(bad)), "Line(1) scale 1-8 or auto");
    EXPECT_EQ(welcomeNote(read), "Cannot be read");
}

}  // namespace
