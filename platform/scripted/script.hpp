// The demo script: keyboard snapshots, pointer moves, number-entry answers,
// screenshots and a window close, in the order the scripted back end hands
// them out.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/read_file.hpp"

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

// The items of a script in order, read a line at a time as the run asks for
// them, so a script of any length costs the memory of one line. Every line is
// checked once before the first item is handed out: a script that cannot be
// read fails before the game starts, whatever line holds the fault.
class Script {
public:
    Script() = default;
    Script(Script&&) = default;
    Script& operator=(Script&&) = default;

    // A script held whole in memory; throws ScriptError naming the first line
    // it cannot understand.
    static Script ofText(std::string text);
    // A script file, read through the one safe reader; throws ScriptError as
    // above, or naming the line where the file could no longer be read.
    static Script ofFile(files::LineReader reader);

    // DxLib_Init reports failure, as on a machine without a display.
    bool initFails() const { return initFails_; }
    // Some line moves the pointer. Only then are pointer snapshots traced,
    // so the traces of keys-only scripts read as they always have.
    bool usesPointer() const { return usesPointer_; }

    // The item in hand, or nullptr once the script has run out.
    const ScriptItem* current();
    void advance() { item_.reset(); }

private:
    void check();
    bool nextLine(std::string_view* line);
    // The item of the next line that makes one; none at the end.
    std::optional<ScriptItem> nextItem();

    std::string text_;  // a script in memory
    std::size_t at_ = 0;
    std::optional<files::LineReader> reader_;  // a script file
    int line_ = 0;
    std::optional<ScriptPointer> pointer_;  // as the lines so far leave it
    std::optional<ScriptItem> item_;
    std::vector<std::string_view> words_;  // of the line in hand
    bool ended_ = false;
    bool initFails_ = false;
    bool usesPointer_ = false;
};

// Script::ofText.
Script parseScript(std::string_view text);

// The name a script and the trace use for a key code; empty for a code that
// no key name stands for.
std::string_view keyNameOf(int code);

}  // namespace platform
