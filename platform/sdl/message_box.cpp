// Error message box through SDL; works whether or not SDL is started.
#include "platform/sdl/message_box.hpp"

#include <SDL.h>

namespace platform {

std::optional<std::string> showErrorMessageBox(const std::string& caption,
                                               const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0)
        return std::nullopt;
    return std::string(SDL_GetError());
}

}  // namespace platform
