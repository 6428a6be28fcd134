// Error message box through SDL; works whether or not SDL is started.
#include "platform/sdl/message_box.hpp"

#include <SDL.h>

#include <cstdlib>

#ifdef __linux__
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#endif

#include "platform/sdl/video_start.hpp"

namespace platform {

namespace {

#ifdef __linux__
pid_t gamePid = 0;

// Runs in each process forked from here on: SDL shows its X11 box from a child
// of its own (and its Wayland box from a dialog program), which must end with
// the game however the game ends, SIGKILL included.
void endWithTheGame() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended before the line above took hold.
    if (::getppid() != gamePid) ::_exit(1);
}

// SDL's handlers turn SIGINT and SIGTERM into a quit event, which no box
// reads: while the box shows, they end the program (and so the box) as they
// end any program.
void letTheBoxEndWithTheGame() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        gamePid = ::getpid();
        ::pthread_atfork(nullptr, nullptr, endWithTheGame);
    });
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}
#else
void letTheBoxEndWithTheGame() {}
#endif

}  // namespace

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
    letTheBoxEndWithTheGame();
    std::optional<std::string> reason;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
        reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
}

}  // namespace platform
