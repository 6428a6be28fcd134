// A back end with no window: it hands out made-up picture handles and draws,
// waits and reads nothing, so the game object can live headless.
#pragma once

#include "app/dx/backend.hpp"

namespace platform {

class NullBackend : public DxBackend {
public:
    int setGraphMode(int width, int height, int colourDepth, int refreshRate) override;
    int changeWindowMode(int windowed) override;
    int setWindowText(const char* title) override;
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
    int drawGraph(int x, int y, int handle, int transparent) override;
    int drawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour) override;
    int keyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) override;
    const char* getFailureReason() override;

private:
    int lastHandle = 0;
};

}  // namespace platform
