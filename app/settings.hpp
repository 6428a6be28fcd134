// The player's settings file, settings.txt in their own folder beside their key
// map. The game only reads it: it never creates or writes it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct Settings {
    std::optional<int> scale;  // LaunchOptions::autoScale or 1 to 8; unset: auto
};

struct SettingsRead {
    Settings settings;    // nothing at all when a line was bad
    std::string problem;  // the first bad line, told for the player; empty when all was read
    int badLine = 0;      // that line's number; 0 when the file itself could not be read
};

SettingsRead parseSettings(std::string_view text);

// The problem as short as a line of the welcome block, in the key map's words:
// "Error in Line(N)", or "Cannot be read"; empty when there is none.
std::string welcomeNote(const SettingsRead& read);

// A missing file is no problem: most players never write one.
SettingsRead readSettingsFile(const std::filesystem::path& file);
