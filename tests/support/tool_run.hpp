// Runs one of the command-line tools as a player runs it: in a folder of its
// own, standard input from a string, standard output and error kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.hpp"

namespace testsupport {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// The text as one shell word.
inline std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tool that hangs is stopped here and fails its test with status 124
// instead of holding up the whole suite.
inline std::string withTimeLimit(const std::string& program, int seconds = 300) {
    return "timeout --kill-after=5 " + std::to_string(seconds) + " " + quoted(program);
}

// Runs a command of the shell with its standard output and error kept in
// these files. A program killed by a signal shows 128 and its number.
inline ToolRun runKeepingOutput(const std::string& command, const std::filesystem::path& out,
                                const std::filesystem::path& err) {
    const std::string whole = command + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int result = std::system(whole.c_str());
    const int status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return {status, slurp(out), slurp(err)};
}

// Runs the program in the folder with these arguments and standard input.
inline ToolRun runTool(const std::string& program, const TempFolder& folder,
                       const std::vector<std::string>& arguments, const std::string& input = "") {
    folder.write("stdin", input);
    std::string command = "cd " + quoted(folder.path().string()) + " && " + withTimeLimit(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    return runKeepingOutput(command + " <stdin", folder.path() / "stdout",
                            folder.path() / "stderr");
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
    std::string command = "cd / && " + withTimeLimit(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " </dev/null >" + quoted((gameFolder.path() / "root-stdout").string()) + " 2>" +
               quoted((gameFolder.path() / "root-stderr").string());
    const int result = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, 0);
    EXPECT_EQ(inGameFolder.status, 0);
    EXPECT_NE(inGameFolder.out, "");
    EXPECT_EQ(slurp(gameFolder.path() / "root-stdout"), inGameFolder.out);
    EXPECT_EQ(slurp(gameFolder.path() / "root-stderr"), "");
}

// The arguments in brackets, for a trace that names the row of a table.
inline std::string shownArguments(const std::vector<std::string>& arguments) {
    std::string shown;
    for (const std::string& argument : arguments) shown += "[" + argument + "] ";
    return shown;
}

}  // namespace testsupport
