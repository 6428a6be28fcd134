// tavrel-first-frame [SCALE]: the tavrel program for start-up measurements
// only. The real entry routine on the real SDL window (enlarged SCALE times,
// 1 by default), except that the window reports closing right after the first
// frame is shown; on stdout, the steady-clock time (ns) at which that frame
// reached the screen.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/entry.hpp"
#include "app/error_report.hpp"
#include "app/fatal_error.hpp"
#include "game/tavrel.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace {

class FirstFrameBackend : public platform::SdlBackend {
public:
    using SdlBackend::SdlBackend;

    // The first ProcessMessage is where the first frame is shown.
    int processMessage() override {
        SdlBackend::processMessage();
        const auto shown = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
        std::fflush(stdout);
        return -1;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    if (scale < 1 || scale > platform::WindowOptions::largestScale) return 2;
    FirstFrameBackend backend({.scale = scale, .earlyPictures = Tavrel::pictureFiles()});
    platform::installBackend(&backend);
    try {
        runEntryRoutine();
        return 0;
    } catch (const FatalError& error) {
        return reportFatalError(error, nullptr);
    }
}
