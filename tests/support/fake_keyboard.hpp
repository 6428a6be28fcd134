// A back end that only has a keyboard: tests set which keys are down and the
// observer reads them through dx_GetHitKeyStateAll. Draws and waits nothing.
#pragma once

#include <array>
#include <cstring>

#include "app/dx/backend.hpp"

namespace testsupport {

class FakeKeyboard : public platform::DxBackend {
public:
    // What the next snapshot reports: byte k non-zero while key k is down.
    std::array<char, 256> down{};

    int getHitKeyStateAll(char* keyStates) override {
        std::memcpy(keyStates, down.data(), down.size());
        return 0;
    }

    int getPointerState(DxPointer* pointer) override {
        *pointer = DxPointer{-1, -1, 0};
        return 0;
    }

    int setGraphMode(int, int, int, int) override { return 0; }
    int changeWindowMode(int) override { return 0; }
    int setWindowText(const char*) override { return 0; }
    int init() override { return 0; }
    int end() override { return 0; }
    int processMessage() override { return 0; }
    int waitTimer(int) override { return 0; }
    int clearDrawScreen(const DxRect*) override { return 0; }
    int loadGraph(const char*, int) override { return -1; }
    int loadDivGraph(const char*, int, int, int, int, int, int*, int) override { return -1; }
    int deleteGraph(int, int) override { return 0; }
    int drawGraph(int, int, int, int) override { return 0; }
    int drawString(int, int, const char*, unsigned, unsigned) override { return 0; }
    int keyInputNumber(int, int, int, int, int) override { return -1; }
    const char* getFailureReason() override { return "no pictures here"; }

private:
    // Installed for as long as the keyboard lives.
    platform::ScopedBackend installed{*this};
};

}  // namespace testsupport
