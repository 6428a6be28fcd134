// The player's folders follow XDG_CONFIG_HOME and XDG_DATA_HOME, then HOME, and
// ignore relative values; a file is replaced whole or not at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/player_folder.hpp"
#include "platform/files/write_file.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using testsupport::ScopedVariable;

// Each row sets or clears both variables before the folder is asked for. A null pointer leaves a
// variable unset, and nullopt means no folder can be named. For example, in the third row
// XDG_CONFIG_HOME is empty, so the result falls back to HOME and becomes /home/ann/.config/tavrel.
TEST(PlayerConfigFolder, FollowsTheXdgRules) {
    struct Row {
        const char* configHome;
        const char* home;
        std::optional<std::string> folder;
    };
    const std::vector<Row> rows = {
        {"/cfg", "/home/ann", "/cfg/tavrel"},
        {nullptr, "/home/ann", "/home/ann/.config/tavrel"},
        {"", "/home/ann", "/home/ann/.config/tavrel"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/tavrel"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relative", std::nullopt},
    };
    for (const Row& row : rows) {
        // Both ScopedVariable objects are declared inside the loop body, so they live only for one
        // row and the next row builds its own.
        ScopedVariable configHome("XDG_CONFIG_HOME", row.configHome);
        ScopedVariable home("HOME", row.home);
        const auto folder = playerConfigFolder();
        // The path is turned into its string so that an absent folder and a present one compare to
        // the row in one expression. On failure the message names the row's two values, with
        // "(unset)" standing for null.
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, row.folder)
            << (row.configHome ? row.configHome : "(unset)") << " "
            << (row.home ? row.home : "(unset)");
    }
}

// This is the same table as the config folder's, except that HOME's fallback is .local/share. With
// HOME /home/ann and no XDG_DATA_HOME, the result is /home/ann/.local/share/tavrel.
TEST(PlayerDataFolder, FollowsTheXdgRules) {
    struct Row {
        const char* dataHome;
        const char* home;
        std::optional<std::string> folder;
    };
    const std::vector<Row> rows = {
        {"/data", "/home/ann", "/data/tavrel"},
        {nullptr, "/home/ann", "/home/ann/.local/share/tavrel"},
        {"", "/home/ann", "/home/ann/.local/share/tavrel"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/tavrel"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relative", std::nullopt},
    };
    for (const Row& row : rows) {
        ScopedVariable dataHome("XDG_DATA_HOME", row.dataHome);
        ScopedVariable home("HOME", row.home);
        const auto folder = playerDataFolder();
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, row.folder)
            << (row.dataHome ? row.dataHome : "(unset)") << " "
            << (row.home ? row.home : "(unset)");
    }
}

// makeFolder creates the missing parent "share" along with "tavrel" and succeeds again on a folder
// that already exists. It fails when a plain file sits at the path, and also when a plain file
// stands where a parent folder would be.
TEST(PlayerDataFolder, IsMadeWhenMissingAndAFileInItsPlaceIsNoFolder) {
    const testsupport::TempFolder temp;
    std::string failure;
    EXPECT_TRUE(makeFolder(temp.path() / "share/tavrel", &failure)) << failure;
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "share/tavrel"));
    EXPECT_TRUE(makeFolder(temp.path() / "share/tavrel", &failure)) << "made twice: " << failure;
    temp.write("plain", "x");
    EXPECT_FALSE(makeFolder(temp.path() / "plain", &failure));
    EXPECT_FALSE(makeFolder(temp.path() / "plain/tavrel", &failure));
    // The same failure string is reused across calls, so only the last refused call's reason is
    // checked here.
    EXPECT_FALSE(failure.empty());
}

TEST(ReplaceFile, LeavesTheOldFileOrTheNewOneAndNothingBeside) {
    const testsupport::TempFolder temp;
    const std::string file = (temp.path() / "game.txt").string();
    std::string failure;
    ASSERT_TRUE(files::replaceFile(file, "first\n", &failure)) << failure;
    ASSERT_TRUE(files::replaceFile(file, "second\n", &failure)) << failure;
    EXPECT_EQ(testsupport::slurp(file), "second\n");
    // A folder in the way of the temporary file: the old file stays as it was.
    std::filesystem::create_directory(file + "." + std::to_string(getpid()) + ".new");
    // The folder is given a child so that it is not an empty folder. The name is the file's name
    // plus the process id and ".new", which is the temporary name this test expects replaceFile to
    // use.
    std::filesystem::create_directory(
        std::filesystem::path(file + "." + std::to_string(getpid()) + ".new") / "inside");
    EXPECT_FALSE(files::replaceFile(file, "third\n", &failure));
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(testsupport::slurp(file), "second\n");
    // Into a folder that is gone: the reason, no file.
    EXPECT_FALSE(files::replaceFile((temp.path() / "gone/game.txt").string(), "x", &failure));
    // replaceFile does not create a missing parent folder: it fails and leaves "gone" absent.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "gone"));
}

}  // namespace
