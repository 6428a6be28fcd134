// The player's settings file, settings.txt in their own folder beside their key
// map. The game only reads it: it never creates or writes it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Its name in the player's configuration folder.
inline constexpr const char* settingsFileName = "settings.txt";

struct Settings {
    std::optional<int> scale;  // LaunchOptions::autoScale or 1 to 8; unset: auto
};

struct SettingsRead {
    Settings settings;  // from the good lines: a bad line costs only itself
    // Each bad line told for the player ("line 3: ..."), in file order, or why
    // the file could not be read; empty when all was read.
    std::vector<std::string> problems;
    int badLine = 0;          // the first bad line's number; 0 when the file could not be read
    std::string shortReason;  // the first problem in a few words, for the welcome block
};

SettingsRead parseSettings(std::string_view text);

// The first problem as short as a line of the welcome block, with its line in
// the key map's words: "Line(N) no such setting", or "Cannot be read"; empty
// when there is none.
std::string welcomeNote(const SettingsRead& read);

// A missing file is no problem: most players never write one.
SettingsRead readSettingsFile(const std::filesystem::path& file);
