// What Linux and Windows do differently below the window: paths and command
// lines as UTF-8, the root of a player's own folder, the process's peak
// memory. Windows' wide-character calls are made here and nowhere else; the
// rest of the programs handle UTF-8 only. No SDL, so the tools use it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// A UTF-8 path as the system's path, and back: std::filesystem would take a
// char string on Windows in the ANSI code page instead.
std::filesystem::path pathFromUtf8(std::string_view path);
std::string utf8Of(const std::filesystem::path& path);

// The program's arguments after its name, as UTF-8 (on Windows read from its
// wide command line, whatever the code page).
std::vector<std::string> utf8Arguments(int argc, char** argv);

// The player's home folder, which messages may write as "~": on Linux $HOME
// when it is absolute; on Windows none.
std::optional<std::filesystem::path> homeFolder();

// Where the player's own folders for programs lie: on Linux
// $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute; on
// Windows %APPDATA%. Nothing when the environment names none.
std::optional<std::filesystem::path> configurationHome();

// Where programs keep what they write for the player (games, logs): on Linux
// $XDG_DATA_HOME, or ~/.local/share when that is unset or not absolute; on
// Windows %APPDATA%, as for the configuration. Nothing when the environment
// names none. The web page sets $XDG_DATA_HOME to a folder in the browser's
// storage (web/data_folder.js).
std::optional<std::filesystem::path> dataHome();

// Hands what was just written in the data home to lasting storage where the
// system does not keep files itself: on a web page the browser's storage,
// which the page copies the folder into (and says on the page when it cannot);
// elsewhere nothing, the rename of replaceFile has already kept it.
void storeWrites();

// Renames the file `from` over `to`, replacing it in one step where the
// system can (rename, MoveFileEx); false with the reason otherwise.
bool renameOver(const std::string& from, const std::string& to, std::string* failure);

// The largest resident memory the process has had, in bytes.
std::uint64_t peakResidentBytes();

}  // namespace files
