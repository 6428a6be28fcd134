// Where a player keeps their own files for the game (key map, settings): the
// XDG configuration folder. Finding it never creates it.
#pragma once

#include <filesystem>
#include <optional>

// $XDG_CONFIG_HOME/tavrel, or ~/.config/tavrel when that is unset or not an
// absolute path; nothing when neither variable gives a usable folder.
std::optional<std::filesystem::path> playerConfigFolder();
