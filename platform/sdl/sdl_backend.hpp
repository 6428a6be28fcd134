// The dx_ operations on a real SDL window: software drawing on the shared
// 16-bit canvas, shown in the window whenever the program waits. No SDL
// types in this header, so the program's entry file stays free of SDL.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.hpp"

namespace platform {

class SdlBackend : public DxBackend {
public:
    SdlBackend();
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
    int loadGraph(const char* path, int notUse3DFlag) override;
    int loadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                     int cellHeight, int* handles, int notUse3DFlag) override;
    int deleteGraph(int handle, int logOutFlag) override;
    int drawGraph(int x, int y, int handle, int transparent) override;
    int drawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour) override;
    int keyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) override;

private:
    struct Session;

    int width_ = 300;
    int height_ = 450;
    std::string title_;
    std::unique_ptr<Session> session_;  // alive from a successful init() to end()
};

}  // namespace platform
