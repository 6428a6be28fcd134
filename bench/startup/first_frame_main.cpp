// tavrel-first-frame [SCALE | --headless]: the tavrel program for start-up
// measurements only. The real entry routine on the real SDL window (enlarged
// SCALE times, 1 by default), except that the window reports closing right
// after the first frame is shown; or, headless, on the scripted back end the
// headless runner uses, closing after its first frame. On stdout, the
// steady-clock time (ns) at which that frame was done.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/dx/fatal_error.hpp"
#include "app/entry.hpp"
#include "app/error_report.hpp"
#include "game/tavrel.hpp"
#include "platform/scripted/script.hpp"
#include "platform/scripted/scripted_backend.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace {

void printNow() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

class FirstFrameBackend : public platform::SdlBackend {
public:
    using SdlBackend::SdlBackend;

    // The first ProcessMessage is where the first frame is shown.
    int processMessage() override {
        SdlBackend::processMessage();
        printNow();
        return -1;
    }
};

int runGame(platform::DxBackend& backend) {
    platform::installBackend(&backend);
    try {
        runEntryRoutine();
        return 0;
    } catch (const FatalError& error) {
        return reportFatalError(error, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--headless") {
        // The first ProcessMessage ends the first frame; the script then closes
        // the game.
        bool shown = false;
        platform::ScriptedBackend backend(
            platform::parseScript("-\nclose\n"),
            {.trace =
                 [&shown](const std::string& line) {
                     if (!shown && line.starts_with("ProcessMessage")) {
                         shown = true;
                         printNow();
                     }
                 },
             .earlyPictures = Tavrel::pictureFiles()});
        return runGame(backend);
    }
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    if (scale < 1 || scale > platform::WindowOptions::largestScale) return 2;
    FirstFrameBackend backend({.scale = scale, .earlyPictures = Tavrel::pictureFiles()});
    return runGame(backend);
}
