// Where a player keeps their own files for the game: the key map and settings
// in the configuration folder, what the game writes for them (the game in
// progress, the log of games) in the data folder. Finding them never creates
// them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// $XDG_CONFIG_HOME/tavrel, or ~/.config/tavrel when that is unset or not an
// absolute path; %APPDATA%\tavrel on Windows; nothing when no variable gives a
// usable folder.
std::optional<std::filesystem::path> playerConfigFolder();

// $XDG_DATA_HOME/tavrel, or ~/.local/share/tavrel when that is unset or not
// an absolute path; %APPDATA%\tavrel on Windows; on the web a folder the page
// keeps in the browser's storage. Nothing when no variable gives one.
std::optional<std::filesystem::path> playerDataFolder();

// Makes the folder, and those above it, when missing; false with the reason.
bool makeFolder(const std::filesystem::path& folder, std::string* failure);
