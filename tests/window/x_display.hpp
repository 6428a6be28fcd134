// A test's own connection to the X server the game's window lives on: finds
// the window of a process, reads its title and size, captures what it shows,
// gives it the keyboard and asks it to close as a window manager would.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

// Pixels as 0xRRGGBB, row by row.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class XDisplay {
public:
    // Connects to the named display ($DISPLAY when empty); check connected() before use.
    explicit XDisplay(const std::string& name = "");
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool connected() const { return display_ != nullptr; }
    // Whether a window manager handles requests yet. A call that finds no
    // answer asks again, so call it until it says yes.
    bool windowManagerAnswers();

    // The viewable top-level window whose _NET_WM_PID is pid, if there is one.
    std::optional<unsigned long> windowOfProcess(pid_t pid);
    // A viewable top-level window with exactly this title, if there is one.
    std::optional<unsigned long> windowTitled(const std::string& title);
    std::string title(unsigned long window);
    // Width and height of the window's inside, without any frame.
    std::pair<int, int> size(unsigned long window);
    std::optional<Screenshot> capture(unsigned long window);
    bool giveKeyboardTo(unsigned long window);
    // Sends WM_DELETE_WINDOW, as a window manager does when its close button is pressed.
    bool askToClose(unsigned long window);
    // Asks for a new inside size, as dragging the window's edge does.
    bool resize(unsigned long window, int width, int height);

private:
    std::optional<unsigned long> findWindow(const std::function<bool(unsigned long)>& wanted);

    void* display_ = nullptr;
    unsigned long unmappedWindow_ = 0;  // what windowManagerAnswers asks about
};

}  // namespace windowtest
