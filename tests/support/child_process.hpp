// Runs a program as a player would start it: in a folder of its own, with its
// standard output and error kept. Every test that starts a program starts it
// here, with a time limit, and whatever is still running when the object goes
// is killed with all it started, so no test hangs or leaves a process behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ExitStatus {
    bool exited = false;  // false: killed by a signal
    int code = -1;        // exit status, or the signal number
};

// Where a child's standard input comes from.
struct ChildInput {
    std::filesystem::path file = "/dev/null";
    bool pipe = false;  // true: a pipe the test writes through ChildProcess::writeInput
};

class ChildProcess {
public:
    // Environment changes: a value sets the variable, nullopt removes it.
    using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

    // An empty folder runs the program in the test's own working folder.
    // Unless the changes name XDG_DATA_HOME, the program keeps what it writes
    // for the player (the game in progress) in a fresh folder of its own, so
    // tests never meet one another's games or the real player's.
    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& folder,
                 const EnvironmentChanges& environment = {}, const ChildInput& input = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status, or nullopt when the program is still running then.
    std::optional<ExitStatus> waitFor(std::chrono::milliseconds limit);
    // The exit status, after killing the program if it still runs at the limit.
    ExitStatus finishWithin(std::chrono::milliseconds limit);
    bool stoppedAtTheLimit() const { return stoppedAtTheLimit_; }
    // The largest resident set the program had, once it has ended.
    long peakMemoryKiB() const { return peakMemoryKiB_; }

    // With a piped input: false once the program no longer reads it.
    bool writeInput(const std::string& bytes);
    void closeInput();

    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t pid_ = -1;
    int inputPipe_ = -1;
    std::optional<ExitStatus> status_;
    bool stoppedAtTheLimit_ = false;
    long peakMemoryKiB_ = 0;
    std::filesystem::path outputFile_;
    std::filesystem::path errorFile_;
    std::shared_ptr<void> dataHome_;  // the fresh data folder, removed with the object
};

// Runs a helper program to its end (stdout kept), killing it past the limit.
struct CommandResult {
    ExitStatus status;
    std::string output;
};
CommandResult runCommand(const std::vector<std::string>& command, std::chrono::milliseconds limit);

}  // namespace testsupport
