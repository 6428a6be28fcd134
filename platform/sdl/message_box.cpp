// Error message box through SDL; works whether or not SDL is started.
#include "platform/sdl/message_box.hpp"

#include <SDL.h>

namespace platform {

void showErrorMessageBox(const std::string& caption, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace platform
