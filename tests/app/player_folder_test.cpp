// The player's folder follows XDG_CONFIG_HOME, then HOME, and ignores relative values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/player_folder.hpp"
#include "tests/support/scoped_variable.hpp"

namespace {

using testsupport::ScopedVariable;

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
        ScopedVariable configHome("XDG_CONFIG_HOME", row.configHome);
        ScopedVariable home("HOME", row.home);
        const auto folder = playerConfigFolder();
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, row.folder)
            << (row.configHome ? row.configHome : "(unset)") << " "
            << (row.home ? row.home : "(unset)");
    }
}

}  // namespace
