// Error message box through SDL; works whether or not SDL is started.
#include "platform/sdl/message_box.hpp"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/video_start.hpp"

namespace platform {

bool messageBoxPossible() {
#ifdef _WIN32
    // Every Windows session has a desktop; wine passes DISPLAY on, and a test
    // of it would only hide a fault of the box there.
    return true;
#else
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
#endif
}

std::optional<std::string> showErrorMessageBox(const std::string& caption,
                                               const std::string& text) {
    // A box fails where the display cannot be opened, and SDL then tries a
    // dialog program (zenity) whose failure would hide why: the display is
    // opened first, as patiently as for the window.
    std::string failure;
    if (!startVideo(&failure)) return failure;
    std::optional<std::string> reason;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
        reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
}

}  // namespace platform
