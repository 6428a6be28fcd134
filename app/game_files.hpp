// Where the game's files are: the folder holding its pictures and shipped key
// map (the working folder, an installed one beside the executable, or the one
// the player names), and the key map the game reads. No SDL here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/dx/fatal_error.hpp"

// No folder looked in holds the game's files.
class DataFolderError : public FatalError {
public:
    using FatalError::FatalError;
    const char* typeName() const noexcept override { return "DataFolderError"; }
};

#ifdef _WIN32
// Unpacked from its ZIP, the game keeps data\ and config\ beside tavrel.exe.
inline constexpr const char* installedDataFromExecutable = ".";
#else
// Where an installed game keeps its files, relative to the executable's folder
// (<prefix>/games/ beside <prefix>/share/games/tavrel/).
inline constexpr const char* installedDataFromExecutable = "../share/games/tavrel";
#endif

// The folders to look in, in order: the one the player named alone; else the
// working folder, then the installed one when the executable's folder is known.
std::vector<std::filesystem::path> dataFolderCandidates(
    const std::optional<std::string>& dataDir, const std::filesystem::path& workingFolder,
    const std::optional<std::filesystem::path>& executableFolder);

// True when the folder holds data/ and config/keymap.txt.
bool holdsGameFiles(const std::filesystem::path& folder);

// The first candidate that holds the game's files; DataFolderError naming
// every candidate when none does.
std::filesystem::path findDataFolder(const std::vector<std::filesystem::path>& candidates);

// The player's own key map when it exists, else the shipped one of the data
// folder (the game's working folder). Both paths absolute.
std::filesystem::path keyMapInUse(const std::filesystem::path& dataFolder,
                                  const std::optional<std::filesystem::path>& playerFolder);

struct GameFiles {
    std::filesystem::path dataFolder;
    std::filesystem::path keyMap;
};

// Finds the data folder, makes it the working folder (the game opens data/...
// relative to where it runs) and has the game read the key map in use.
GameFiles useGameFiles(const std::optional<std::string>& dataDir,
                       const std::optional<std::filesystem::path>& executableFolder);

// The folder of the player's own key map as the welcome block shows it: the
// home folder as "~", and only its end when the line would run off the
// window. Empty when the shipped key map is in use.
std::string ownKeyMapShown(const GameFiles& files,
                           const std::optional<std::filesystem::path>& home);

// What `tavrel --paths` prints: one labelled line each.
std::string describeGameFiles(const GameFiles& files);
