// posix_spawn with a fresh process group, so a kill reaches all of a child.
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "tests/support/temp_folder.hpp"

// The parent's environment, copied into each child before the changes are applied.
extern char** environ;

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// Copies every parent variable whose name the changes do not mention, then adds each change that
// holds a value. For example, {HOME: nullopt, X: "1"} drops HOME and adds X=1.
std::vector<std::string> changedEnvironment(const ChildProcess::EnvironmentChanges& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        // The name is the text before the first '='.
        if (!changes.contains(variable.substr(0, variable.find('=')))) result.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (value) result.push_back(name + "=" + *value);
    }
    return result;
}

// Builds the null-terminated array that argv and envp need. The pointers point into `texts`, so it
// must outlive them and must not be resized in the meantime.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Holds references only, so the paths and the input must outlive the spawn call.
struct Streams {
    const fs::path& output;
    const fs::path& errors;
    const ChildInput& input;
    int inputPipeEnd = -1;  // the child's end, when the input is a pipe
};

pid_t spawn(const std::vector<std::string>& command, const fs::path& folder, const Streams& streams,
            std::vector<std::string> environment) {
    // The command is copied because pointersTo needs writable strings.
    std::vector<std::string> arguments = command;
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A piped input is duplicated onto standard input; otherwise the input file is opened
    // read-only in the child.
    if (streams.inputPipeEnd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, streams.inputPipeEnd, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.input.file.c_str(),
                                         O_RDONLY, 0);
    }
    // Output and errors are truncated at each start, so the files only ever hold this child's
    // text.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, streams.errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An empty folder leaves the child in the parent's working folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group id of 0 makes the child lead a new process group whose id is its pid, which is what
    // lets killGroup's kill(-pid) reach everything it starts.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    // posix_spawnp searches PATH when argv[0] has no slash, and it reports failure as its return
    // value rather than through errno.
    const int failure =
        posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) throw std::runtime_error("cannot start " + command.front());
    return pid;
}

// wait4 with WNOHANG returns 0 while the child still runs, which gives nullopt here. Any status
// that is not a normal exit is read as a signal.
std::optional<ExitStatus> reap(pid_t pid, int options, long* peakMemoryKiB) {
    int raw = 0;
    rusage usage{};
    const pid_t done = wait4(pid, &raw, options, &usage);
    if (done != pid) return std::nullopt;
    *peakMemoryKiB = usage.ru_maxrss;
    if (WIFEXITED(raw)) return ExitStatus{true, WEXITSTATUS(raw)};
    return ExitStatus{false, WTERMSIG(raw)};
}

// The process id together with a per-process counter keeps scratch names apart across test
// processes and across children.
fs::path scratchFile(const char* role) {
    static int counter = 0;
    return fs::temp_directory_path() / ("tavrel-child-" + std::to_string(getpid()) + "-" +
                                        std::to_string(++counter) + "-" + role);
}

// A negative pid signals the whole group set up by spawn; the child is also signalled by its own
// pid.
void killGroup(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const fs::path& folder,
                           const EnvironmentChanges& environment, const ChildInput& input)
    : outputFile_(scratchFile("out")), errorFile_(scratchFile("err")) {
    Streams streams{outputFile_, errorFile_, input};
    int ends[2] = {-1, -1};
    if (input.pipe) {
        // O_CLOEXEC keeps the write end out of the child, since a child holding it would never see
        // end-of-file. The read end survives because dup2 clears the flag on the new descriptor.
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        streams.inputPipeEnd = ends[0];
    }
    EnvironmentChanges changes = environment;
    // The fresh data folder is held in dataHome_ so it lasts exactly as long as this object.
    if (!changes.contains("XDG_DATA_HOME")) {
        auto dataHome = std::make_shared<TempFolder>();
        changes["XDG_DATA_HOME"] = dataHome->path().string();
        dataHome_ = dataHome;
    }
    try {
        pid_ = spawn(command, folder, streams, changedEnvironment(changes));
    } catch (...) {
        if (input.pipe) {
            close(ends[0]);
            close(ends[1]);
        }
        throw;
    }
    if (input.pipe) {
        // The parent drops its read end, so once the child exits a write fails with an error
        // instead of blocking.
        close(ends[0]);
        inputPipe_ = ends[1];
    }
}

// Input is closed first; a child that was never reaped is killed with its group and then reaped
// with a blocking wait, so no zombie is left.
ChildProcess::~ChildProcess() {
    closeInput();
    if (!status_ && pid_ > 0) {
        killGroup(pid_);
        reap(pid_, 0, &peakMemoryKiB_);
    }
    std::error_code ignored;
    fs::remove(outputFile_, ignored);
    fs::remove(errorFile_, ignored);
}

bool ChildProcess::running() {
    // The status is kept once it is known, because a pid can be reaped only once.
    if (!status_) status_ = reap(pid_, WNOHANG, &peakMemoryKiB_);
    return !status_;
}

std::optional<ExitStatus> ChildProcess::waitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polls every 5 ms until the child ends or the deadline passes.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return status_;
}

ExitStatus ChildProcess::finishWithin(std::chrono::milliseconds limit) {
    if (waitFor(limit)) return *status_;
    stoppedAtTheLimit_ = true;
    closeInput();
    killGroup(pid_);
    status_ = reap(pid_, 0, &peakMemoryKiB_);
    // If even the blocking reap fails, the result is reported as killed by SIGKILL.
    return status_.value_or(ExitStatus{false, SIGKILL});
}

bool ChildProcess::writeInput(const std::string& bytes) {
    if (inputPipe_ < 0) return false;
    // A program that stopped reading must fail the write, not end the test.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // SIGPIPE is ignored only during the write, so a closed reader makes write return an error
    // instead of ending the test process; the previous handler is restored afterwards.
    sigaction(SIGPIPE, &ignore, &previous);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote = write(inputPipe_, bytes.data() + sent, bytes.size() - sent);
        // Partial writes go on from where they stopped; an error or a zero-byte write ends the
        // loop.
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
    }
    sigaction(SIGPIPE, &previous, nullptr);
    return sent == bytes.size();
}

void ChildProcess::closeInput() {
    if (inputPipe_ >= 0) close(inputPipe_);
    inputPipe_ = -1;
}

std::string ChildProcess::standardOutput() const { return slurp(outputFile_); }

std::string ChildProcess::standardError() const { return slurp(errorFile_); }

CommandResult runCommand(const std::vector<std::string>& command, std::chrono::milliseconds limit) {
    // No folder given: the command runs in the test's working folder, with standard input from
    // /dev/null.
    ChildProcess child(command, {});
    const ExitStatus status = child.finishWithin(limit);
    return {status, child.standardOutput()};
}

}  // namespace testsupport
