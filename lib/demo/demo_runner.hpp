// tavrel-demo: runs the game's real entry routine headless on the scripted
// back end, in the current folder. Never opens a message box.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/scripted/scripted_backend.hpp"

namespace demo {

inline constexpr int traceFailureStatus = 1;
inline constexpr int scriptFailureStatus = 2;
inline constexpr int unexpectedErrorStatus = 3;

struct DemoOptions {
    std::string scriptPath;
    std::string tracePath;  // empty: no trace file
    // No waits; the frames and frames per second go to out at the end.
    bool timedemo = false;
    // Receives every trace line too, for callers that keep the trace in memory.
    platform::ScriptedBackend::TraceSink traceSink;
    // The routine run on the scripted back end; empty: the game as a player
    // plays it. Tests run a watched line through the same frame loop with it.
    std::function<void()> entry;
    // Where the game in play is kept, as the game keeps it (tavrel-demo: the
    // player's data folder); none: nothing is read or kept.
    std::optional<std::filesystem::path> dataFolder;
};

// The exit status the game would give: 0 after a quit, 1 after a fatal error
// (its report on err) or when the trace cannot be written; 2 when the script cannot be read or does
// not fit the game's calls; 3 when something other than a game error escapes.
int runDemo(const DemoOptions& options, std::ostream& out, std::ostream& err);

// tavrel-demo SCRIPT [--trace FILE] [--timedemo]; arguments without the
// program name. Keeps the game in the player's data folder, as the game does. A bad command line
// gets the usage line and status 2.
int demoMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace demo
