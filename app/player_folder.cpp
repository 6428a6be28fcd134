// Looks the player's folder up from the environment only, through the system's
// own rules for it (platform/files/host.hpp).
#include "app/player_folder.hpp"

#include "platform/files/host.hpp"

std::optional<std::filesystem::path> playerConfigFolder() {
    if (auto home = files::configurationHome()) return *home / "tavrel";
    return std::nullopt;
}

std::optional<std::filesystem::path> playerDataFolder() {
    if (auto home = files::dataHome()) return *home / "tavrel";
    return std::nullopt;
}
