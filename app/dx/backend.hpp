// The seam between the dx_ operations and a concrete back end (a real SDL
// window, or the scripted one that tests and tools drive). No SDL types here.
#pragma once

#include "app/dx/dx.hpp"

namespace platform {

class DxBackend {
public:
    virtual ~DxBackend() = default;

    virtual int setGraphMode(int width, int height, int colourDepth, int refreshRate) = 0;
    virtual int changeWindowMode(int windowed) = 0;
    virtual int setWindowText(const char* title) = 0;
    virtual int init() = 0;
    virtual int end() = 0;
    virtual int processMessage() = 0;
    virtual int waitTimer(int milliseconds) = 0;
    virtual int clearDrawScreen(const DxRect* rect) = 0;
    virtual int getHitKeyStateAll(char* keyStates) = 0;
    virtual int getPointerState(DxPointer* pointer) = 0;
    virtual int loadGraph(const char* path, int notUse3DFlag) = 0;
    virtual int loadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown,
                             int cellWidth, int cellHeight, int* handles, int notUse3DFlag) = 0;
    virtual int deleteGraph(int handle, int logOutFlag) = 0;
    // A back end that keeps no pictures knows no size.
    virtual int getGraphSize(int /*handle*/, int* /*width*/, int* /*height*/) { return -1; }
    virtual int drawGraph(int x, int y, int handle, int transparent) = 0;
    virtual int drawString(int x, int y, const char* text, unsigned colour,
                           unsigned edgeColour) = 0;
    virtual int keyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) = 0;
    virtual const char* getFailureReason() = 0;
    // News for the page around the game (dx_TellPage); a back end without a
    // page takes no note of it.
    virtual int tellPage(const char* /*what*/, const char* /*text*/) { return 0; }
};

// The back end the dx_ operations forward to; the caller keeps ownership and
// must keep it alive while the game runs.
void installBackend(DxBackend* backend);
DxBackend* installedBackend();

// Installs a back end for as long as it lives, and the one before it after.
class ScopedBackend {
public:
    explicit ScopedBackend(DxBackend& backend) : previous(installedBackend()) {
        installBackend(&backend);
    }
    ~ScopedBackend() { installBackend(previous); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    DxBackend* previous;
};

}  // namespace platform
