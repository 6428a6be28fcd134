// The headless back end: every picture "loads", no key is ever down, the
// pointer is never seen, and a number entry is always cancelled.
#include "platform/null/null_backend.hpp"

#include <algorithm>

namespace platform {

int NullBackend::setGraphMode(int, int, int, int) { return 0; }
int NullBackend::changeWindowMode(int) { return 0; }
int NullBackend::setWindowText(const char*) { return 0; }
int NullBackend::init() { return 0; }
int NullBackend::end() { return 0; }
int NullBackend::processMessage() { return 0; }
int NullBackend::waitTimer(int) { return 0; }
int NullBackend::clearDrawScreen(const DxRect*) { return 0; }

int NullBackend::getHitKeyStateAll(char* keyStates) {
    std::fill_n(keyStates, 256, 0);
    return 0;
}

// No pointer was ever over a window that does not exist.
int NullBackend::getPointerState(DxPointer* pointer) {
    *pointer = DxPointer{-1, -1, 0};
    return 0;
}

int NullBackend::loadGraph(const char*, int) { return ++lastHandle; }

int NullBackend::loadDivGraph(const char*, int cellCount, int, int, int, int, int* handles, int) {
    std::generate_n(handles, cellCount, [this] { return ++lastHandle; });
    return 0;
}

int NullBackend::deleteGraph(int, int) { return 0; }
int NullBackend::drawGraph(int, int, int, int) { return 0; }
int NullBackend::drawString(int, int, const char*, unsigned, unsigned) { return 0; }
int NullBackend::keyInputNumber(int, int, int largest, int, int) { return largest + 1; }
// Nothing it does can fail.
const char* NullBackend::getFailureReason() { return ""; }

}  // namespace platform
