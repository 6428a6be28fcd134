// Runs one of the command-line tools as a player runs it: in a folder of its
// own, standard input from a string, standard output and error kept.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace testsupport {

struct ToolRun {
    int status;  // as a shell shows it: 128 + the signal when killed, 124 past the limit
    std::string out;
    std::string err;
};

// A tool that hangs is stopped here and fails its test instead of holding up
// the whole suite.
inline constexpr std::chrono::seconds toolTimeLimit{300};

inline std::vector<std::string> toolCommand(const std::string& program,
                                            const std::vector<std::string>& arguments) {
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

inline ToolRun finishTool(ChildProcess& child, std::chrono::seconds limit = toolTimeLimit) {
    const ExitStatus status = child.finishWithin(limit);
    const int shown = child.stoppedAtTheLimit() ? 124
                      : status.exited           ? status.code
                                                : 128 + status.code;
    return {shown, child.standardOutput(), child.standardError()};
}

// Runs the program in the folder with these arguments and standard input.
inline ToolRun runTool(const std::string& program, const TempFolder& folder,
                       const std::vector<std::string>& arguments, const std::string& input = "") {
    const std::string inputFile = folder.write("stdin", input);
    ChildProcess child(toolCommand(program, arguments), folder.path(), {},
                       ChildInput{.file = inputFile});
    return finishTool(child);
}

// A run of a tool refused for bad arguments: status 2, nothing on standard
// output, one line on standard error that starts with the usage.
inline void expectOneUsageLine(const ToolRun& run, const std::string& usageStart) {
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(usageStart)) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not exactly one line: " << run.err;
}

// The tools read no game files: run from the root folder, with no game
// folder anywhere near, they print what they print in one.
inline void expectSameRunFromTheRoot(const std::string& program, const TempFolder& gameFolder,
                                     const std::vector<std::string>& arguments) {
    const ToolRun inGameFolder = runTool(program, gameFolder, arguments);
    ChildProcess fromTheRoot(toolCommand(program, arguments), "/");
    const ToolRun atTheRoot = finishTool(fromTheRoot);
    EXPECT_EQ(atTheRoot.status, 0);
    EXPECT_EQ(inGameFolder.status, 0);
    EXPECT_NE(inGameFolder.out, "");
    EXPECT_EQ(atTheRoot.out, inGameFolder.out);
    EXPECT_EQ(atTheRoot.err, "");
}

// The arguments in brackets, for a trace that names the row of a table.
inline std::string shownArguments(const std::vector<std::string>& arguments) {
    std::string shown;
    for (const std::string& argument : arguments) shown += "[" + argument + "] ";
    return shown;
}

}  // namespace testsupport
