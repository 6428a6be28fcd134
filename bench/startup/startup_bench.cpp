// Start to first frame and peak memory of the game in a real window, at 1, 2
// and 3 times its size, run side by side with a bare SDL2 program drawing the
// same kind of frame at its own size. Needs an X display (DISPLAY) that holds
// a 900x1350 window; the game runs in the source tree for its data/ and config/.
// Headless, the game on the headless runner's back end beside the bare program
// on SDL's window-less video driver.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/canvas.hpp"

extern char** environ;

namespace {

struct Launch {
    bool ok = false;
    double firstFrameMs = 0;  // from spawning to the first frame on screen
    double peakMiB = 0;       // the child's resident set at its largest
    std::string failure;
};

long long steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The environment of this program, or, headless, without the display and
// with SDL's window-less video driver.
std::vector<std::string> environment(bool headless) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (headless && (entry.starts_with("DISPLAY=") || entry.starts_with("SDL_VIDEODRIVER=")))
            continue;
        variables.emplace_back(entry);
    }
    if (headless) variables.emplace_back("SDL_VIDEODRIVER=dummy");
    return variables;
}

Launch launch(std::vector<std::string> command, const char* folder, bool headless = false) {
    Launch result;
    int output[2];
    if (pipe(output) != 0) {
        result.failure = "no pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    if (folder != nullptr) posix_spawn_file_actions_addchdir_np(&actions, folder);
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment(headless);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const long long started = steadyNowNs();
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (failed != 0) {
        close(output[0]);
        result.failure = "cannot start " + command.front();
        return result;
    }
    std::string printed;
    char buffer[256];
    ssize_t count;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0)
        printed.append(buffer, static_cast<size_t>(count));
    close(output[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || printed.empty()) {
        result.failure = command.front() + " failed (is DISPLAY an X server?)";
        return result;
    }
    result.ok = true;
    result.firstFrameMs = static_cast<double>(std::atoll(printed.c_str()) - started) / 1e6;
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

// Runs the bare program and the game in turns; `scale` 0 is headless.
void SideBySideStartup(benchmark::State& state) {
    const bool headless = state.range(0) == 0;
    const char* display = std::getenv("DISPLAY");
    if (!headless && (display == nullptr || display[0] == '\0')) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    const std::string font = platform::findMonospaceFont();
    const std::string picture = std::string(TAVREL_SOURCE_DIR) + "/data/StackCase.png";
    const std::string gameArgument = headless ? "--headless" : std::to_string(state.range(0));
    double bareMs = 0, gameMs = 0, bareMiB = 0, gameMiB = 0;
    for (auto _ : state) {
        const Launch bare = launch({TAVREL_BARE_WINDOW, picture, font}, nullptr, headless);
        const Launch game = launch({TAVREL_FIRST_FRAME, gameArgument}, TAVREL_SOURCE_DIR, headless);
        if (!bare.ok || !game.ok) {
            state.SkipWithError((bare.ok ? game.failure : bare.failure).c_str());
            return;
        }
        state.SetIterationTime(game.firstFrameMs / 1000.0);
        bareMs += bare.firstFrameMs;
        gameMs += game.firstFrameMs;
        bareMiB += bare.peakMiB;
        gameMiB += game.peakMiB;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareMs / runs;
    state.counters["tavrel_ms"] = gameMs / runs;
    state.counters["time_ratio"] = gameMs / bareMs;
    state.counters["bare_peak_MiB"] = bareMiB / runs;
    state.counters["tavrel_peak_MiB"] = gameMiB / runs;
    state.counters["memory_ratio"] = gameMiB / bareMiB;
}
BENCHMARK(SideBySideStartup)
    ->ArgName("scale")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
