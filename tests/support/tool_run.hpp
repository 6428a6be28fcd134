// Runs one of the command-line tools as a player runs it: in a folder of its
// own, standard input from a string, standard output and error kept.
#pragma once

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

// Runs the program in the folder with these arguments and standard input.
inline ToolRun runTool(const std::string& program, const TempFolder& folder,
                       const std::vector<std::string>& arguments, const std::string& input = "") {
    folder.write("stdin", input);
    std::string command = "cd " + quoted(folder.path().string()) + " && " + quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " <stdin >stdout 2>stderr";
    const int result = std::system(command.c_str());
    const int status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return {status, slurp(folder.path() / "stdout"), slurp(folder.path() / "stderr")};
}

}  // namespace testsupport
