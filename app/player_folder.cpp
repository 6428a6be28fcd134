// Looks the player's folder up from the environment only.
#include "app/player_folder.hpp"

#include <cstdlib>

namespace {

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] == '\0') return std::nullopt;
    std::filesystem::path path(value);
    // A relative value is invalid by the XDG rules and would depend on where the game runs.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> playerConfigFolder() {
    if (auto configHome = absoluteFromEnvironment("XDG_CONFIG_HOME")) return *configHome / "tavrel";
    if (auto home = absoluteFromEnvironment("HOME")) return *home / ".config" / "tavrel";
    return std::nullopt;
}
