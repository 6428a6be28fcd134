// The headless back end: draws on the same canvas as the window, takes keys,
// the pointer and number answers from a demo script and traces every dx_ call
// (pointer snapshots only for scripts that move the pointer; not the news for
// a web page, which has none here). It knows dx_ calls, key names and the
// script, nothing of the game.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dx/backend.hpp"
#include "platform/scripted/script.hpp"

namespace platform {

class Canvas;

class ScriptedBackend final : public DxBackend {
public:
    // Receives one trace line (no line break) per dx_ call.
    using TraceSink = std::function<void(const std::string& line)>;

    struct Options {
        // Counts frames and skips the waits instead of sleeping through them.
        bool timedemo = false;
        TraceSink trace;
        // The picture files the game will load, in its order: decoded while the
        // canvas and its font are made (see EarlyPictures).
        std::vector<std::string> earlyPictures = {};
    };

    ScriptedBackend(Script script, Options options);
    ~ScriptedBackend() override;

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
    int getGraphSize(int handle, int* width, int* height) override;
    int drawGraph(int x, int y, int handle, int transparent) override;
    int drawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour) override;
    int keyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) override;
    const char* getFailureReason() override;

    // One frame per ClearDrawScreen.
    long framesDrawn() const { return frames_; }
    // Wall time from the first frame's clear until now; 0 before any frame.
    // Leaves out the start, so the rate does not depend on the script's length.
    double secondsOfFrames() const;

private:
    // Acts on the shot and close items up to the next snapshot or number
    // answer and returns that answer, or nullptr when the script has run out.
    const ScriptItem* nextAnswer();
    std::string picture(int handle) const;
    std::string noCanvasFailure(const char* path) const;
    bool tracing() const { return static_cast<bool>(options_.trace); }
    void trace(const std::string& line) const { options_.trace(line); }

    Script script_;
    Options options_;
    bool closing_ = false;
    ScriptPointer pointer_;  // as the snapshots so far left it
    int width_ = 640;
    int height_ = 480;
    std::unique_ptr<Canvas> canvas_;
    std::string failure_;  // why the last init or load that failed did
    long frames_ = 0;
    std::chrono::steady_clock::time_point firstFrame_;
};

}  // namespace platform
