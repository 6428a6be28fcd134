// SDL_GetBasePath works before SDL is started and follows links to the real file.
#include "platform/sdl/executable_folder.hpp"

#include <SDL.h>

#include "platform/files/host.hpp"

namespace platform {

std::optional<std::filesystem::path> executableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return std::nullopt;
    // SDL hands the path over in UTF-8 on every system.
    std::filesystem::path folder = files::pathFromUtf8(base);
    SDL_free(base);
    return folder;
}

}  // namespace platform
