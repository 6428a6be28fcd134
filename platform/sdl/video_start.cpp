// Starts SDL's video with the drivers that show windows, trying a display that
// refuses for a moment again; never opens a window itself.
#include "platform/sdl/video_start.hpp"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace platform {

namespace {

// The pauses between tries, doubling: about two seconds in all.
constexpr Uint32 firstPauseMs = 20;
constexpr Uint32 lastPauseMs = 640;

// SDL's stand-in drivers "open" windows that nobody can see.
bool showsNothing(std::string_view videoDriver) {
    return videoDriver == "offscreen" || videoDriver == "dummy" || videoDriver == "evdev";
}

const char* environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The video drivers worth trying, in SDL's order: without a display SDL would
// otherwise settle for a stand-in, and probing Wayland with no compositor
// named prints noise on standard error.
std::string displayingVideoDrivers() {
    std::string drivers;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
        const std::string_view name = SDL_GetVideoDriver(index);
        if (showsNothing(name)) continue;
        if (name == "wayland" && environmentValue("WAYLAND_DISPLAY") == nullptr) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    return drivers;
}

}  // namespace

void leaveTextInputUnset() {
#ifndef _WIN32  // Xlib's compose table and the D-Bus session bus are Unix desktops' own
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (environmentValue("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    // libdbus finds a session bus of the login session here by itself.
    if (const char* runtime = environmentValue("XDG_RUNTIME_DIR")) {
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
}

bool startVideo(std::string* failure) {
    leaveTextInputUnset();
    const std::string drivers = displayingVideoDrivers();
    if (drivers.empty()) {
        *failure = "SDL has no video driver that can show a window";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#ifndef _WIN32
    // A display that takes the connection and drops it at once, as one that
    // is resetting does, would end the game by SIGPIPE at Xlib's first write;
    // ignored, that write fails and the next try finds the server.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const char* display = environmentValue("DISPLAY");
#ifdef _WIN32
    const bool displayNamed = true;  // every Windows session has its desktop
#else
    const bool displayNamed = display != nullptr || environmentValue("WAYLAND_DISPLAY") != nullptr;
#endif
    for (Uint32 pauseMs = firstPauseMs;; pauseMs *= 2) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) break;
        if (!displayNamed) {
            *failure = "no display: DISPLAY is not set";
            return false;
        }
        if (pauseMs > lastPauseMs) {
            *failure = std::string("cannot open the display") +
                       (display != nullptr ? std::string(" ") + display : "") + ": " +
                       SDL_GetError();
            return false;
        }
        SDL_Delay(pauseMs);
    }
    if (showsNothing(SDL_GetCurrentVideoDriver())) {
        *failure =
            std::string("SDL's video driver ") + SDL_GetCurrentVideoDriver() + " shows no window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace platform
