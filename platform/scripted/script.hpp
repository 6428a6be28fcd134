// The demo script: keyboard snapshots, pointer moves, number-entry answers,
// screenshots and a window close, in the order the scripted back end hands
// them out.
#pragma once

#include <optional>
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

// Where the pointer is, in the game's pixels, and whether it is pressed.
struct ScriptPointer {
    int x = -1;
    int y = -1;
    bool pressed = false;
    bool operator==(const ScriptPointer&) const = default;
};

struct ScriptItem {
    enum class Kind { snapshot, input, close, shot };

    Kind kind = Kind::snapshot;
    int line = 0;               // 1-based line of the script it came from
    std::vector<int> heldKeys;  // snapshot: key codes, ascending, no repeats
    int number = 0;             // input: the raw result of the number entry
    std::string path;           // shot: where the PNG goes
    // snapshot: the pointer from this snapshot on; none: it stays as it was.
    std::optional<ScriptPointer> pointer = std::nullopt;
};

struct Script {
    std::vector<ScriptItem> items;
    // DxLib_Init reports failure, as on a machine without a display.
    bool initFails = false;
    // Some line moves the pointer. Only then are pointer snapshots traced,
    // so the traces of keys-only scripts read as they always have.
    bool usesPointer = false;
};

// Throws ScriptError naming the first line it cannot understand.
Script parseScript(std::string_view text);

// The name a script and the trace use for a key code; empty for a code that
// no key name stands for.
std::string_view keyNameOf(int code);

}  // namespace platform
