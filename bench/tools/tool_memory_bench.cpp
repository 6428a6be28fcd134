// Peak resident memory of the tools as their input grows: tavrel-solve
// --stats over longer ranges of seeds, tavrel-demo over longer scripts. Both
// should stay flat; each run is one iteration, its peak a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The program's largest resident set in MiB, or a negative number when it
// cannot be started or fails.
double peakMiB(std::vector<std::string> command, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, double peak, const char* what) {
    if (peak < 0) state.SkipWithError(what);
    state.counters["peak_MiB"] = peak;
}

// tavrel-solve --stats over the first N seeds, four at a time.
void SolveStats(benchmark::State& state) {
    const std::string last = std::to_string(state.range(0) - 1);
    const std::string folder = std::filesystem::temp_directory_path().string();
    double peak = 0;
    for (auto _ : state) {
        peak =
            peakMiB({TAVREL_SOLVE, "--range", "0", last, "--goal", "win", "--jobs", "4", "--stats"},
                    folder);
    }
    report(state, peak, "tavrel-solve failed");
}
BENCHMARK(SolveStats)->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(1)->Unit(benchmark::kSecond);

// tavrel-demo over a script of N lines that quits at its second frame: the
// rest is read and checked, never played.
void DemoScript(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tavrel-bench-script-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(TAVREL_SOURCE_DIR "/data", folder / "data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(TAVREL_SOURCE_DIR "/config", folder / "config",
                          std::filesystem::copy_options::recursive);
    {
        std::ofstream script(folder / "long.script");
        script << "-\nKEY_ESCAPE\n";
        for (std::int64_t line = 2; line < state.range(0); ++line) script << "-\n";
    }
    double peak = 0;
    for (auto _ : state)
        peak = peakMiB({TAVREL_DEMO, "long.script", "--timedemo"}, folder.string());
    std::filesystem::remove_all(folder);
    report(state, peak, "tavrel-demo failed");
}
BENCHMARK(DemoScript)
    ->Arg(2)
    ->Arg(1'000'000)
    ->Arg(8'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
