// posix_spawn with a fresh process group, so a kill reaches all of a child.
#include "tests/window/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts a command in a process group of its own, with standard input from /dev/null and standard
// output and error written to files, then waits for it to end. changedEnvironment builds the
// child's environment from this process's, spawn passes it with the arguments to posix_spawnp, and
// reap and waitWithin collect the exit status through waitpid. ChildProcess keeps the status once
// it is reaped, so later calls never wait on that pid again, and its destructor kills the group
// only while no status is held. runCommand runs a command to its end in scratch files, kills it
// past the limit and removes the files.
extern char** environ;

namespace windowtest {

namespace {

namespace fs = std::filesystem;

// Keeps each inherited variable whose name, the text before the first '=', is not among the
// changes, then adds each change that has a value; so {"DISPLAY": ":5"} replaces DISPLAY, and a
// nullopt change just drops it.
std::vector<std::string> changedEnvironment(const ChildProcess::EnvironmentChanges& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        if (!changes.contains(variable.substr(0, variable.find('=')))) result.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (value) result.push_back(name + "=" + *value);
    }
    return result;
}

// The pointers point into `texts`, which must outlive them unchanged; the closing nullptr ends the
// array as exec expects.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t spawn(const std::vector<std::string>& command, const fs::path& folder,
            const fs::path& outputFile, const fs::path& errorFile,
            std::vector<std::string> environment) {
    std::vector<std::string> arguments = command;
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so relative output paths are opened from this process's
    // folder before the child changes folder; runCommand passes an empty folder and the child
    // stays in this one.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the child the leader of a new group numbered by its pid, which killGroup's
    // kill(-pid) relies on.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failure =
        posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns its error number instead of setting errno.
    if (failure != 0) throw std::runtime_error("cannot start " + command.front());
    return pid;
}

std::optional<ExitStatus> reap(pid_t pid, int options) {
    int raw = 0;
    const pid_t done = waitpid(pid, &raw, options);
    // With WNOHANG, waitpid gives 0 while the child still runs; that and any failure both give
    // nullopt.
    if (done != pid) return std::nullopt;
    if (WIFEXITED(raw)) return ExitStatus{true, WEXITSTATUS(raw)};
    return ExitStatus{false, WTERMSIG(raw)};
}

// Polls every 10 ms; a zero limit still checks once.
std::optional<ExitStatus> waitWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (auto status = reap(pid, WNOHANG)) return status;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path scratchFile(const char* role) {
    static int counter = 0;
    // getpid keeps parallel test processes apart, the counter keeps calls within one apart.
    return fs::temp_directory_path() / ("tavrel-window-" + std::to_string(getpid()) + "-" +
                                        std::to_string(++counter) + "-" + role);
}

void killGroup(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const fs::path& folder,
                           const EnvironmentChanges& environment)
    : outputFile_(folder / "stdout.txt"), errorFile_(folder / "stderr.txt") {
    pid_ = spawn(command, folder, outputFile_, errorFile_, changedEnvironment(environment));
}

ChildProcess::~ChildProcess() {
    // A held status means the child is already reaped; otherwise it is killed and reaped here,
    // blocking, so no zombie is left.
    if (status_ || pid_ <= 0) return;
    killGroup(pid_);
    reap(pid_, 0);
}

bool ChildProcess::running() {
    if (!status_) status_ = reap(pid_, WNOHANG);
    return !status_;
}

std::optional<ExitStatus> ChildProcess::waitFor(std::chrono::milliseconds limit) {
    if (!status_) status_ = waitWithin(pid_, limit);
    return status_;
}

std::string ChildProcess::standardOutput() const { return contentsOf(outputFile_); }

std::string ChildProcess::standardError() const { return contentsOf(errorFile_); }

CommandResult runCommand(const std::vector<std::string>& command, std::chrono::milliseconds limit) {
    const fs::path output = scratchFile("out");
    const fs::path errors = scratchFile("err");
    const pid_t pid = spawn(command, {}, output, errors, changedEnvironment({}));
    std::optional<ExitStatus> status = waitWithin(pid, limit);
    // Past the limit the child is killed and reported as killed by SIGKILL, whatever it did
    // meanwhile.
    if (!status) {
        killGroup(pid);
        reap(pid, 0);
        status = ExitStatus{false, SIGKILL};
    }
    CommandResult result{*status, contentsOf(output)};
    // The error_code overload keeps a missing file from throwing; standard error is read by nobody
    // and just removed.
    std::error_code ignored;
    fs::remove(output, ignored);
    fs::remove(errors, ignored);
    return result;
}

}  // namespace windowtest
