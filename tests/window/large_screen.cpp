// Xvfb with -displayfd, so parallel runs never race for a display number, and
// Openbox, which handles the fullscreen requests as a desktop's manager does.
#include "tests/window/large_screen.hpp"

#include <chrono>
#include <thread>

#include "tests/window/x_display.hpp"

namespace windowtest {

namespace {

using namespace std::chrono_literals;

// Sanitizer runs on a loaded machine start slowly; this bounds a wait only.
constexpr auto startLimit = 20s;

template <typename Ready>
bool waitUntil(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + startLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace

LargeScreen::LargeScreen(int width, int height, bool windowManager) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten",
                                 "tcp"},
        serverFolder_.path(), testsupport::ChildProcess::EnvironmentChanges{});
    // The server writes its display number, then a line break, once it accepts clients.
    if (!waitUntil(
            [&] { return !server_->running() || server_->standardOutput().ends_with('\n'); }) ||
        !server_->running()) {
        failure_ = "Xvfb did not start: " + server_->standardError();
        return;
    }
    const std::string display =
        ":" + server_->standardOutput().substr(0, server_->standardOutput().size() - 1);
    if (!windowManager) {
        display_ = display;
        return;
    }
    manager_ = std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{"openbox", "--sm-disable"}, managerFolder_.path(),
        testsupport::ChildProcess::EnvironmentChanges{{"DISPLAY", display}});
    XDisplay x(display);
    if (!x.connected() ||
        !waitUntil([&] { return !manager_->running() || x.windowManagerAnswers(); }) ||
        !manager_->running()) {
        failure_ = "openbox did not start on " + display + ": " + manager_->standardError();
        return;
    }
    display_ = display;
}

}  // namespace windowtest
