// The demo script: keyboard snapshots, number-entry answers, screenshots and
// a window close, in the order the scripted back end hands them out.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A script that cannot be parsed, or that does not fit the calls the game
// makes. Deliberately no FatalError: it is the script's fault, not the game's.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

struct ScriptItem {
    enum class Kind { snapshot, input, close, shot };

    Kind kind = Kind::snapshot;
    int line = 0;               // 1-based line of the script it came from
    std::vector<int> heldKeys;  // snapshot: key codes, ascending, no repeats
    int number = 0;             // input: the raw result of the number entry
    std::string path;           // shot: where the PNG goes
};

struct Script {
    std::vector<ScriptItem> items;
    // DxLib_Init reports failure, as on a machine without a display.
    bool initFails = false;
};

// Throws ScriptError naming the first line it cannot understand.
Script parseScript(std::string_view text);

// The name a script and the trace use for a key code; empty for a code that
// no key name stands for.
std::string_view keyNameOf(int code);

}  // namespace platform
