// SDL_GetBasePath works before SDL is started and follows links to the real file.
#include "platform/sdl/executable_folder.hpp"

#include <SDL.h>

namespace platform {

std::optional<std::filesystem::path> executableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return std::nullopt;
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace platform
