// Finds the game's files by looking in each candidate folder in turn.
#include "app/game_files.hpp"

#include "app/player_folder.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "platform/files/host.hpp"

namespace fs = std::filesystem;

namespace {

// "DIR/" and "DIR" name the same folder; reports show it without the slash.
fs::path normalFolder(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

}  // namespace

std::vector<fs::path> dataFolderCandidates(const std::optional<std::string>& dataDir,
                                           const fs::path& workingFolder,
                                           const std::optional<fs::path>& executableFolder) {
    if (dataDir) return {normalFolder(workingFolder / files::pathFromUtf8(*dataDir))};
    std::vector<fs::path> candidates{workingFolder};
    // Lexically, as the install lays games/ and share/ side by side under one prefix.
    if (executableFolder)
        candidates.push_back(normalFolder(*executableFolder / installedDataFromExecutable));
    return candidates;
}

// A key map that is there but unreadable (a FIFO, a device, a dangling link)
// still marks the folder: reading it then reports what is wrong with it.
bool holdsGameFiles(const fs::path& folder) {
    std::error_code ignored;
    const fs::file_status keyMap = fs::symlink_status(folder / KeyConfig::shippedMapPath, ignored);
    return fs::is_directory(folder / "data", ignored) && fs::exists(keyMap) &&
           !fs::is_directory(fs::status(folder / KeyConfig::shippedMapPath, ignored));
}

fs::path findDataFolder(const std::vector<fs::path>& candidates) {
    std::string lookedIn;
    for (const fs::path& folder : candidates) {
        if (holdsGameFiles(folder)) return folder;
        lookedIn += (lookedIn.empty() ? "" : ", ") + files::utf8Of(folder);
    }
    throw DataFolderError("no folder holds data/ and " + std::string(KeyConfig::shippedMapPath) +
                          "; looked in: " + lookedIn);
}

fs::path keyMapInUse(const fs::path& dataFolder, const std::optional<fs::path>& playerFolder) {
    if (playerFolder) {
        // Named as the shipped one, without its folder.
        fs::path own = *playerFolder / fs::path(KeyConfig::shippedMapPath).filename();
        std::error_code ignored;
        // A folder or a broken link there is read too, so the player hears what is wrong with it.
        if (fs::exists(fs::symlink_status(own, ignored))) return own;
    }
    // In the system's own separators: "config/keymap.txt" is written with '/'.
    return (dataFolder / KeyConfig::shippedMapPath).make_preferred();
}

GameFiles useGameFiles(const std::optional<std::string>& dataDir,
                       const std::optional<fs::path>& executableFolder) {
    std::error_code noWorkingFolder;
    const fs::path workingFolder = fs::current_path(noWorkingFolder);
    std::vector<fs::path> candidates =
        dataFolderCandidates(dataDir, workingFolder, executableFolder);
    // A deleted working folder names nothing; a folder named in full still works.
    if (noWorkingFolder) {
        std::erase_if(candidates, [](const fs::path& folder) { return folder.is_relative(); });
        if (candidates.empty())
            throw DataFolderError("cannot find the working folder (" + noWorkingFolder.message() +
                                  "); name the data folder in full with --data-dir");
    }
    const fs::path dataFolder = findDataFolder(candidates);
    fs::current_path(dataFolder);
    // The working folder as the system names it: absolute, without "..".
    GameFiles files{fs::current_path(), {}};
    files.keyMap = keyMapInUse(files.dataFolder, playerConfigFolder());
    KeyConfig::setMapPath(files::utf8Of(files.keyMap));
    return files;
}

std::string ownKeyMapShown(const GameFiles& files, const std::optional<fs::path>& home) {
    if (files.keyMap == files.dataFolder / KeyConfig::shippedMapPath) return {};
    std::string folder = files::utf8Of(files.keyMap.parent_path());
    if (home && !home->empty()) {
        const std::string homeText = files::utf8Of(home->lexically_normal());
        const std::string prefix = homeText.ends_with('/') ? homeText : homeText + "/";
        if (folder.starts_with(prefix)) folder = "~/" + folder.substr(prefix.size());
    }
    // "from " and the folder fill the line to the window's edge at most.
    constexpr std::size_t room = 18;
    if (folder.size() > room) folder = "..." + folder.substr(folder.size() - (room - 3));
    return folder;
}

std::string describeGameFiles(const GameFiles& files) {
    return "data folder: " + files::utf8Of(files.dataFolder) +
           "\nkey map: " + files::utf8Of(files.keyMap) + "\n";
}
