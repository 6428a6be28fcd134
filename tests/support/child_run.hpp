// Runs part of a test in a child process of its own, so that a fault which
// blocks (a FIFO opened for reading) or eats memory fails the test at a time
// limit instead of hanging the whole suite.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// What `body` returned in the child, or nullopt when the child was still
// running at the limit (it is killed then) or did not end normally.
inline std::optional<std::string> runInChild(
    const std::function<std::string()>& body,
    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(channel[0]);
        std::string result;
        try {
            result = body();
        } catch (...) {
            _exit(3);
        }
        for (std::size_t sent = 0; sent < result.size();) {
            const ssize_t wrote = write(channel[1], result.data() + sent, result.size() - sent);
            if (wrote <= 0) _exit(4);
            sent += static_cast<std::size_t>(wrote);
        }
        _exit(0);  // no exit handlers: they belong to the parent
    }
    close(channel[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string received;
    bool finished = false;
    while (!finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{channel[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) == 0) break;
        char buffer[4096];
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
        finished = got == 0 || (got < 0 && errno != EINTR);
    }
    close(channel[0]);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return received;
}

}  // namespace testsupport
