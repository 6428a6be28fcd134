// Forwards every dx_ operation to the installed back end.
#include "app/dx/dx.hpp"

#include <stdexcept>

#include "app/dx/backend.hpp"

namespace platform {
namespace {
// The single back end that every dx_ call reaches. It stays null until installBackend runs, and
// ScopedBackend puts the previous value back.
DxBackend* currentBackend = nullptr;
}

// Stores only the pointer, so the caller keeps ownership. Installing nullptr makes every later dx_
// call throw.
void installBackend(DxBackend* backend) { currentBackend = backend; }
DxBackend* installedBackend() { return currentBackend; }

}  // namespace platform

namespace {
// Every dx_ operation goes through here, so calling one before a back end is installed throws
// std::logic_error instead of dereferencing null.
platform::DxBackend& backend() {
    platform::DxBackend* installed = platform::installedBackend();
    if (installed == nullptr) throw std::logic_error("no dx back end installed");
    return *installed;
}
}  // namespace

int dx_SetGraphMode(int width, int height, int colourDepth, int refreshRate) {
    return backend().setGraphMode(width, height, colourDepth, refreshRate);
}
int dx_ChangeWindowMode(int windowed) { return backend().changeWindowMode(windowed); }
int dx_SetWindowText(const char* title) { return backend().setWindowText(title); }
int dx_DxLib_Init() { return backend().init(); }
int dx_DxLib_End() { return backend().end(); }
int dx_ProcessMessage() { return backend().processMessage(); }
int dx_WaitTimer(int milliseconds) { return backend().waitTimer(milliseconds); }
int dx_ClearDrawScreen(const DxRect* rect) { return backend().clearDrawScreen(rect); }
int dx_GetHitKeyStateAll(char* keyStates) { return backend().getHitKeyStateAll(keyStates); }
int dx_GetPointerState(DxPointer* pointer) { return backend().getPointerState(pointer); }
int dx_LoadGraph(const char* path, int notUse3DFlag) {
    return backend().loadGraph(path, notUse3DFlag);
}
int dx_LoadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                    int cellHeight, int* handles, int notUse3DFlag) {
    return backend().loadDivGraph(path, cellCount, cellsAcross, cellsDown, cellWidth, cellHeight,
                                  handles, notUse3DFlag);
}
int dx_DeleteGraph(int handle, int logOutFlag) { return backend().deleteGraph(handle, logOutFlag); }
int dx_GetGraphSize(int handle, int* width, int* height) {
    return backend().getGraphSize(handle, width, height);
}
int dx_DrawGraph(int x, int y, int handle, int transparent) {
    return backend().drawGraph(x, y, handle, transparent);
}
int dx_DrawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour) {
    return backend().drawString(x, y, text, colour, edgeColour);
}
int dx_KeyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) {
    return backend().keyInputNumber(x, y, largest, smallest, cancelAllowed);
}
// The reason text comes from the back end, including how long it stays valid; this call also
// throws when no back end is installed.
const char* dx_GetFailureReason() { return backend().getFailureReason(); }
int dx_TellPage(const char* what, const char* text) {
    // Null arguments become empty strings before the call, so a back end never receives null here.
    // Its result comes back unchanged, which is 0 for the default tellPage.
    return backend().tellPage(what == nullptr ? "" : what, text == nullptr ? "" : text);
}
