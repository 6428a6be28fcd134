// Where a player keeps their own files for the game (key map, settings): the
// XDG configuration folder, or on Windows the roaming application data folder.
// Finding it never creates it.
#pragma once

#include <filesystem>
#include <optional>

// $XDG_CONFIG_HOME/tavrel, or ~/.config/tavrel when that is unset or not an
// absolute path; %APPDATA%\tavrel on Windows; nothing when no variable gives a
// usable folder.
std::optional<std::filesystem::path> playerConfigFolder();

// $XDG_DATA_HOME/tavrel, or ~/.local/share/tavrel; %APPDATA%\tavrel on
// Windows; nothing when no variable gives a usable folder. Where the games
// log lies.
std::optional<std::filesystem::path> playerDataFolder();
