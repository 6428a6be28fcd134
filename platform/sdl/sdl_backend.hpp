// The dx_ operations on a real SDL window: software drawing on the shared
// 16-bit canvas, shown in the window whenever the program waits, enlarged by a
// whole-number factor. No SDL types in this header, so the program's entry
// file stays free of SDL.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dx/backend.hpp"
#include "platform/sdl/window_scale.hpp"

namespace platform {

// How the window shows the canvas. The game draws at its own size whatever
// these say; only the window's copy is enlarged.
struct WindowOptions {
    static constexpr int autoScale = 0;  // fit the display
    static constexpr int largestScale = 8;

    int scale = 1;  // autoScale or 1 to largestScale
    bool fullscreen = false;
    // Told, in a sentence, when the factor asked for would not fit the screen
    // and a smaller one was taken.
    std::function<void(const std::string&)> tell = {};
    // The picture files the program will load, in its order: decoded while
    // the window opens (see EarlyPictures).
    std::vector<std::string> earlyPictures = {};
};

class SdlBackend : public DxBackend {
public:
    explicit SdlBackend(WindowOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int setGraphMode(int width, int height, int colourDepth, int refreshRate) override;
    int changeWindowMode(int windowed) override;
    int setWindowText(const char* title) override;
    // -1, with everything it started stopped again, when no window can open
    // (no display) or the canvas or its font cannot be made.
    int init() override;
    int end() override;
    int processMessage() override;
    int waitTimer(int milliseconds) override;
    int clearDrawScreen(const DxRect* rect) override;
    int getHitKeyStateAll(char* keyStates) override;
    int getPointerState(DxPointer* pointer) override;
    int loadGraph(const char* path, int notUse3DFlag) override;
    int loadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                     int cellHeight, int* handles, int notUse3DFlag) override;
    int deleteGraph(int handle, int logOutFlag) override;
    int getGraphSize(int handle, int* width, int* height) override;
    int drawGraph(int x, int y, int handle, int transparent) override;
    int drawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour) override;
    int keyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) override;
    const char* getFailureReason() override;
    int tellPage(const char* what, const char* text) override;

    // Public only so that the web page's key presses (pressPageKey) find the open one.
    struct Session;

private:
    static std::optional<Size> usableArea();
    static Size largestDisplay();
    int scaleFor(Size canvas, const std::optional<Size>& usable, Size frame) const;
    int fail(std::string reason);

    WindowOptions options_;
    int width_ = 300;
    int height_ = 450;
    std::string title_;
    std::unique_ptr<Session> session_;  // alive from a successful init() to end()
    std::string failure_;               // why the last init or load that failed did
};

// Queues a press of the named key (a key map name, "KEY_S") in the open
// window, as if it were pressed and let go: the next snapshot holds it, the
// one after lets it go. With a seed, a number entry that this key opens takes
// that seed at once. False when no window is open, the name is unknown, or
// many presses already wait.
bool pressPageKey(std::string_view keyName, std::optional<int> seed);

}  // namespace platform
