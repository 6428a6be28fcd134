// Looks the player's folders up from the environment only, through the
// system's own rules for them (platform/files/host.hpp).
#include "app/player_folder.hpp"

#include <system_error>

#include "platform/files/host.hpp"

std::optional<std::filesystem::path> playerConfigFolder() {
    if (auto home = files::configurationHome()) return *home / "tavrel";
    return std::nullopt;
}

std::optional<std::filesystem::path> playerDataFolder() {
    if (auto home = files::dataHome()) return *home / "tavrel";
    return std::nullopt;
}

bool makeFolder(const std::filesystem::path& folder, std::string* failure) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A file where the folder should be is no folder, whatever create_directories says.
    if (!error && !std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error) return true;
    *failure = error.message();
    return false;
}
