// A back end for direct tests of the game object's drawing and screens: it
// records every dx_ call as the scripted back end traces it (without the
// results after "->") and answers from a small script. It opens no window and
// reads no file.
#pragma once

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/dx/backend.hpp"
#include "platform/scripted/trace_text.hpp"

namespace viewtest {

using platform::traceColour;
using platform::traceLine;
using platform::tracePath;
using platform::traceQuoted;
using std::to_string;

class RecordingBackend : public platform::DxBackend {
public:
    std::vector<std::string> calls;

    std::set<std::string> failingPaths;            // load as -1
    std::map<std::string, std::vector<int>> cuts;  // the handles each tile picture was cut into
    std::deque<std::vector<int>> keySnapshots;     // keys held in each snapshot, oldest first
    std::deque<int> messageResults;                // dx_ProcessMessage; 0 once used up
    int numberEntryResult = 0;
    int nextHandle = 100;

    // Every call since the last take, leaving the record empty.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    int setGraphMode(int w, int h, int depth, int rate) override {
        return record(traceLine(
            {"SetGraphMode", to_string(w), to_string(h), to_string(depth), to_string(rate)}));
    }
    int changeWindowMode(int windowed) override {
        return record(traceLine({"ChangeWindowMode", to_string(windowed)}));
    }
    int setWindowText(const char* title) override {
        return record(traceLine({"SetWindowText", traceQuoted(title)}));
    }
    int init() override { return record("DxLib_Init"); }
    int end() override { return record("DxLib_End"); }
    int processMessage() override {
        record("ProcessMessage");
        if (messageResults.empty()) return 0;
        int result = messageResults.front();
        messageResults.pop_front();
        return result;
    }
    int waitTimer(int ms) override { return record(traceLine({"WaitTimer", to_string(ms)})); }
    int clearDrawScreen(const DxRect* rect) override {
        if (rect == nullptr) return record("ClearDrawScreen");
        return record(traceLine({"ClearDrawScreen", to_string(rect->left), to_string(rect->top),
                                 to_string(rect->right), to_string(rect->bottom)}));
    }
    int getHitKeyStateAll(char* keyStates) override {
        record("GetHitKeyStateAll");
        // A screen that polls past the script would otherwise never return.
        if (keySnapshots.empty()) throw std::runtime_error("key snapshots used up");
        std::fill(keyStates, keyStates + 256, 0);
        for (int code : keySnapshots.front()) keyStates[code] = 1;
        keySnapshots.pop_front();
        return 0;
    }
    // No pointer here; left out of the record, which follows the keys.
    int getPointerState(DxPointer* pointer) override {
        *pointer = DxPointer{-1, -1, 0};
        return 0;
    }
    int loadGraph(const char* path, int flag) override {
        record(traceLine({"LoadGraph", tracePath(path), to_string(flag)}));
        return failingPaths.contains(path) ? failed(path) : nextHandle++;
    }
    int loadDivGraph(const char* path, int count, int across, int down, int w, int h, int* handles,
                     int flag) override {
        record(traceLine({"LoadDivGraph", tracePath(path), to_string(count), to_string(across),
                          to_string(down), to_string(w), to_string(h), to_string(flag)}));
        if (failingPaths.contains(path)) return failed(path);
        std::vector<int>& cut = cuts[path];
        cut.clear();
        for (int i = 0; i < count; ++i) cut.push_back(handles[i] = nextHandle++);
        return 0;
    }
    int deleteGraph(int handle, int flag) override {
        return record(traceLine({"DeleteGraph", to_string(handle), to_string(flag)}));
    }
    int drawGraph(int x, int y, int handle, int transparent) override {
        return record(traceLine(
            {"DrawGraph", to_string(x), to_string(y), to_string(handle), to_string(transparent)}));
    }
    int drawString(int x, int y, const char* text, unsigned colour, unsigned edge) override {
        return record(traceLine({"DrawString", to_string(x), to_string(y), traceQuoted(text),
                                 traceColour(colour), traceColour(edge)}));
    }
    int keyInputNumber(int x, int y, int largest, int smallest, int cancel) override {
        record(traceLine({"KeyInputNumber", to_string(x), to_string(y), to_string(largest),
                          to_string(smallest), to_string(cancel)}));
        return numberEntryResult;
    }
    // The failing path, as a back end names what failed.
    const char* getFailureReason() override {
        record("GetFailureReason");
        return lastFailure.c_str();
    }

private:
    std::string lastFailure;

    int failed(const char* path) {
        lastFailure = std::string(path) + ": failing";
        return -1;
    }
    int record(std::string call) {
        calls.push_back(std::move(call));
        return 0;
    }
};

}  // namespace viewtest
