// Runs a program as a player would start it: in a folder of its own, with
// its standard output and error kept in files there. Whatever is still
// running when the object goes is killed, so no test leaves a process behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

struct ExitStatus {
    bool exited = false;  // false: killed by a signal
    int code = -1;        // exit status, or the signal number
};

class ChildProcess {
public:
    // Environment changes: a value sets the variable, nullopt removes it.
    using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& folder,
                 const EnvironmentChanges& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status, or nullopt when the program is still running then.
    std::optional<ExitStatus> waitFor(std::chrono::milliseconds limit);
    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    std::filesystem::path outputFile_;
    std::filesystem::path errorFile_;
};

// Runs a helper program to its end (stdout kept), killing it past the limit.
struct CommandResult {
    ExitStatus status;
    std::string output;
};
CommandResult runCommand(const std::vector<std::string>& command, std::chrono::milliseconds limit);

}  // namespace windowtest
