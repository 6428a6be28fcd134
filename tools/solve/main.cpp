// tavrel-solve: finds a winning line for a seed, or for every seed of a range,
// and prints only what the game's own rules confirm on replay. Reads nothing
// but its arguments and standard input.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "game/rules.hpp"
#include "lib/replay/replay.hpp"
#include "rnd/rnd.hpp"
#include "solver/solver.hpp"

namespace {

constexpr int usageStatus = 2;
constexpr int largestEffort = 4;
constexpr int largestJobs = 64;

int usageError() {
    std::fputs(
        "usage: tavrel-solve SEED|--range A B [--goal win|score] [--effort 1-4] [--from COMMANDS] "
        "[--jobs N] [--output FILE] [--stats] (SEED 0 to 4294967294; COMMANDS '-' reads standard "
        "input)\n",
        stderr);
    return usageStatus;
}

struct Arguments {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool range = false;
    solver::Options options;
    std::string from;
    unsigned jobs = 1;
    std::string output;
    bool stats = false;
};

std::optional<int> parseCount(std::string_view text, int smallest, int largest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc{} ||
        end != text.data() + text.size() || value < smallest || value > largest) {
        return std::nullopt;
    }
    return value;
}

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    bool seedGiven = false;
    bool fromGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (argument == "--goal") {
            const auto goal = value();
            if (goal == "win") {
                arguments.options.goal = solver::Goal::win;
            } else if (goal == "score") {
                arguments.options.goal = solver::Goal::score;
            } else {
                return std::nullopt;
            }
        } else if (argument == "--effort") {
            const auto text = value();
            const auto effort = text ? parseCount(*text, 1, largestEffort) : std::nullopt;
            if (!effort) return std::nullopt;
            arguments.options.effort = *effort;
        } else if (argument == "--from") {
            const auto text = value();
            if (!text || fromGiven) return std::nullopt;
            arguments.from = *text;
            fromGiven = true;
        } else if (argument == "--jobs") {
            const auto text = value();
            const auto jobs = text ? parseCount(*text, 1, largestJobs) : std::nullopt;
            if (!jobs) return std::nullopt;
            arguments.jobs = static_cast<unsigned>(*jobs);
        } else if (argument == "--output") {
            const auto text = value();
            if (!text || text->empty()) return std::nullopt;
            arguments.output = *text;
        } else if (argument == "--stats") {
            arguments.stats = true;
        } else if (argument == "--range") {
            const auto first = value();
            const auto last = value();
            if (!first || !last || arguments.range || seedGiven) return std::nullopt;
            const auto a = rnd::parseSeed(*first);
            const auto b = rnd::parseSeed(*last);
            if (!a || !b || *a > *b) return std::nullopt;
            arguments.first = *a;
            arguments.last = *b;
            arguments.range = true;
        } else {
            const auto seed = rnd::parseSeed(argument);
            if (!seed || seedGiven || arguments.range) return std::nullopt;
            arguments.first = arguments.last = *seed;
            seedGiven = true;
        }
    }
    if (!seedGiven && !arguments.range) return std::nullopt;
    // A range's lines go to one file or to standard output; a single seed's to standard output.
    if (!arguments.range && (arguments.jobs != 1 || !arguments.output.empty())) return std::nullopt;
    return arguments;
}

// One seed's search, with the processor time it took.
struct Solved {
    solver::Solution solution;
    double milliseconds = 0;
};

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

Solved solveSeed(std::uint32_t seed, const Arguments& arguments) {
    const double start = threadMilliseconds();
    Solved solved;
    solved.solution = solver::solve(solver::positionAfter(seed, arguments.from), arguments.options);
    solved.milliseconds = threadMilliseconds() - start;
    return solved;
}

// The printed line, after the game itself has replayed the solver's line: only
// a line that clears the game with the solver's score is printed as won.
std::string verifiedLine(std::uint32_t seed, const std::string& from,
                         const solver::Solution& solution, std::int64_t* finalScore) {
    SeededGame replayed(seed);
    replay::applyCommands(replayed, from);
    const GameState& game = replayed.state();
    const std::int64_t before = game.score;
    replay::applyCommands(replayed, solution.line);
    *finalScore = game.score;
    const bool won = solution.won && game.cleared && game.score == solution.finalScore;
    if (solution.won && !won) {
        std::fprintf(stderr,
                     "tavrel-solve: seed %u: the solver's line does not win on replay; reported as "
                     "not won\n",
                     seed);
    }
    const std::string line = won ? solution.line : "";
    return std::to_string(seed) + '\t' + (won ? '1' : '0') + '\t' +
           std::to_string(won ? game.score : before) + '\t' + std::to_string(line.size()) + '\t' +
           line + '\n';
}

// Seeds already in an output file, which is cut back to its last whole line so
// that a run stopped while writing leaves nothing half written.
std::optional<std::set<std::uint32_t>> readDone(const std::string& path, std::string& problem) {
    std::set<std::uint32_t> done;
    std::ifstream in(path, std::ios::binary);
    if (!in) return done;  // nothing written yet
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    std::size_t number = 0;
    for (std::size_t start = 0; start < whole;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, end - start);
        ++number;
        const std::size_t tab = line.find('\t');
        const auto seed =
            tab == std::string_view::npos ? std::nullopt : rnd::parseSeed(line.substr(0, tab));
        if (!seed || std::count(line.begin(), line.end(), '\t') != 4) {
            problem = path + " line " + std::to_string(number) + " is not a tavrel-solve line";
            return std::nullopt;
        }
        done.insert(*seed);
        start = end + 1;
    }
    if (whole != text.size()) {
        in.close();
        std::error_code error;
        std::filesystem::resize_file(path, whole, error);
        if (error) {
            problem = "cannot cut the unfinished last line of " + path + ": " + error.message();
            return std::nullopt;
        }
    }
    return done;
}

// Solves seeds on worker threads and hands the results back in seed order.
class Workers {
public:
    Workers(const std::vector<std::uint32_t>& seeds, const Arguments& arguments)
        : seeds(seeds), arguments(arguments), results(seeds.size()) {
        for (unsigned i = 0; i < arguments.jobs; ++i) threads.emplace_back([this] { work(); });
    }
    ~Workers() {
        stopping = true;
        ready.notify_all();
        for (std::thread& thread : threads) thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    Solved take(std::size_t index) {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return results[index].has_value(); });
        Solved solved = std::move(*results[index]);
        results[index].reset();
        taken = index + 1;
        ready.notify_all();
        return solved;
    }

private:
    // Workers stay this far ahead of the printing at most, so memory stays bounded.
    static constexpr std::size_t lead = 256;

    void work() {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return stopping || next < taken + lead; });
                if (stopping || next >= seeds.size()) return;
                index = next++;
            }
            Solved solved = solveSeed(seeds[index], arguments);
            std::lock_guard lock(mutex);
            results[index] = std::move(solved);
            ready.notify_all();
        }
    }

    const std::vector<std::uint32_t>& seeds;
    const Arguments& arguments;
    std::vector<std::optional<Solved>> results;
    std::mutex mutex;
    std::condition_variable ready;
    std::size_t next = 0;
    std::size_t taken = 0;
    bool stopping = false;
    std::vector<std::thread> threads;
};

class Progress {
public:
    explicit Progress(std::size_t total) : total(total), shown(isatty(STDERR_FILENO) == 1) {}
    void update(std::size_t done, std::size_t won, bool last = false) {
        if (!shown) return;
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - lastDrawn < std::chrono::milliseconds(100)) return;
        lastDrawn = now;
        constexpr std::size_t width = 30;
        const std::size_t filled = total == 0 ? width : done * width / total;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu seeds, %zu won", std::string(filled, '#').c_str(),
                     std::string(width - filled, ' ').c_str(), done, total, won);
        if (last) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    std::size_t total;
    bool shown;
    std::chrono::steady_clock::time_point lastDrawn{};
};

struct Figures {
    std::vector<double> milliseconds;
    std::vector<std::int64_t> scores;  // of won seeds
    std::size_t won = 0;
    std::size_t searchBytes = 0;
};

template <typename T>
T at(std::vector<T>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * sorted.size()))];
}

void printFigures(Figures& figures, double wallSeconds) {
    const std::size_t seeds = figures.milliseconds.size();
    std::fprintf(stderr, "seeds %zu, won %zu, wall %.1f s\n", seeds, figures.won, wallSeconds);
    if (seeds > 0) {
        std::sort(figures.milliseconds.begin(), figures.milliseconds.end());
        const double total =
            std::accumulate(figures.milliseconds.begin(), figures.milliseconds.end(), 0.0);
        std::fprintf(stderr,
                     "time per seed (processor ms): mean %.3f, median %.3f, p99 %.3f, max %.3f\n",
                     total / static_cast<double>(seeds), at(figures.milliseconds, 0.5),
                     at(figures.milliseconds, 0.99), figures.milliseconds.back());
    }
    if (!figures.scores.empty()) {
        std::sort(figures.scores.begin(), figures.scores.end());
        std::fprintf(stderr,
                     "score of won seeds: min %lld, p10 %lld, median %lld, p90 %lld, max %lld\n",
                     static_cast<long long>(figures.scores.front()),
                     static_cast<long long>(at(figures.scores, 0.1)),
                     static_cast<long long>(at(figures.scores, 0.5)),
                     static_cast<long long>(at(figures.scores, 0.9)),
                     static_cast<long long>(figures.scores.back()));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "memory: largest search %.1f MB, peak resident %.1f MB\n",
                 static_cast<double>(figures.searchBytes) / 1e6,
                 static_cast<double>(usage.ru_maxrss) / 1e3);
}

int run(const Arguments& arguments) {
    std::set<std::uint32_t> done;
    if (!arguments.output.empty()) {
        std::string problem;
        auto read = readDone(arguments.output, problem);
        if (!read) {
            std::fprintf(stderr, "tavrel-solve: %s\n", problem.c_str());
            return 1;
        }
        done = std::move(*read);
    }
    std::vector<std::uint32_t> seeds;
    for (std::uint64_t seed = arguments.first; seed <= arguments.last; ++seed) {
        if (!done.contains(static_cast<std::uint32_t>(seed))) {
            seeds.push_back(static_cast<std::uint32_t>(seed));
        }
    }

    std::ofstream file;
    if (!arguments.output.empty()) {
        file.open(arguments.output, std::ios::binary | std::ios::app);
        if (!file) {
            std::fprintf(stderr, "tavrel-solve: cannot write %s\n", arguments.output.c_str());
            return 1;
        }
    }
    std::ostream& out = arguments.output.empty() ? std::cout : file;

    const auto started = std::chrono::steady_clock::now();
    Figures figures;
    Progress progress(seeds.size());
    {
        Workers workers(seeds, arguments);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            const Solved solved = workers.take(i);
            std::int64_t finalScore = 0;
            const std::string line =
                verifiedLine(seeds[i], arguments.from, solved.solution, &finalScore);
            out << line << std::flush;
            if (!out) {
                std::fprintf(stderr, "tavrel-solve: cannot write the line of seed %u\n", seeds[i]);
                return 1;
            }
            const bool won = line[line.find('\t') + 1] == '1';
            figures.won += won;
            figures.milliseconds.push_back(solved.milliseconds);
            if (won) figures.scores.push_back(finalScore);
            figures.searchBytes = std::max(figures.searchBytes, solved.solution.searchBytes);
            progress.update(i + 1, figures.won);
        }
    }
    progress.update(seeds.size(), figures.won, true);
    if (arguments.stats) {
        printFigures(
            figures,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto arguments = parseArguments(argc, argv);
    if (!arguments) return usageError();
    if (arguments->from == "-") {
        arguments->from.assign(std::istreambuf_iterator<char>(std::cin),
                               std::istreambuf_iterator<char>());
    }
    return run(*arguments);
}
