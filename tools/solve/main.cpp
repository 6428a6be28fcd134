// tavrel-solve: finds a winning line for a seed, or for every seed of a range,
// and prints only what the game's own rules confirm on replay. Reads nothing
// but its arguments, standard input and its output file.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/lines/move_line.hpp"
#include "game/rules/rules.hpp"
#include "lib/replay/replay.hpp"
#include "platform/files/host.hpp"
#include "platform/files/read_file.hpp"
#include "platform/files/write_file.hpp"
#include "rnd/rnd.hpp"
#include "solver/solver.hpp"

namespace {

constexpr int usageStatus = 2;
constexpr int largestEffort = 4;
constexpr int largestJobs = 64;
// Far beyond any winning line (some 4,000 moves), so a junk file is refused
// without being held in memory.
constexpr std::size_t maxResultLine = std::size_t{1} << 20;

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

std::optional<Arguments> parseArguments(const std::vector<std::string>& given) {
    Arguments arguments;
    bool seedGiven = false;
    bool fromGiven = false;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string_view argument = given[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= given.size()) return std::nullopt;
            return std::string_view(given[++i]);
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

// The line to print, after the game itself has replayed the solver's line:
// only a line that clears the game with the solver's score is printed as won.
// Its moves are the solution's own.
SolvedLine verifiedLine(std::uint32_t seed, const std::string& from,
                        const solver::Solution& solution) {
    SeededGame replayed(seed);
    replay::applyCommands(replayed, from);
    const GameState& game = replayed.state();
    const std::int64_t before = game.score;
    replay::applyCommands(replayed, solution.line);
    const bool won = solution.won && game.cleared && game.score == solution.finalScore;
    if (solution.won && !won) {
        std::fprintf(stderr,
                     "tavrel-solve: seed %u: the solver's line does not win on replay; reported as "
                     "not won\n",
                     seed);
    }
    if (!won) return SolvedLine{seed, false, before, {}};
    return SolvedLine{seed, true, game.score, solution.line};
}

// Why a resumed line cannot be trusted, or empty when replaying it from the
// position of `from` gives what it claims: a won line's moves clear the game
// with its score; a line not won holds the score of that position.
std::string distrustOf(const SolvedLine& line, const Arguments& arguments) {
    if (line.seed < arguments.first || line.seed > arguments.last) {
        return "seed " + std::to_string(line.seed) + " is outside the range " +
               std::to_string(arguments.first) + " to " + std::to_string(arguments.last);
    }
    SeededGame replayed(line.seed);
    replay::applyCommands(replayed, arguments.from);
    replay::applyCommands(replayed, line.moves);
    const GameState& game = replayed.state();
    if (line.won && !game.cleared) return "its moves do not win seed " + std::to_string(line.seed);
    if (game.score != line.score) {
        return "seed " + std::to_string(line.seed) + " scores " + std::to_string(game.score) +
               " on replay, not " + std::to_string(line.score);
    }
    return {};
}

// Seeds already in an output file, sorted, which is cut back to its last whole
// line so that a run stopped while writing leaves nothing half written. Read
// in pieces: the file is as long as the runs made it, a line never longer
// than maxResultLine. The read ends at the first line that is not one of
// ours, or that replaying it proves wrong, however large the file: a forged
// line would otherwise leave its seed unsolved for good.
std::optional<std::vector<std::uint32_t>> readDone(files::OutputFile& file, const std::string& path,
                                                   const Arguments& arguments,
                                                   std::string& problem) {
    struct Done {
        std::uint32_t seed;
        std::uintmax_t number;  // of its line
        bool operator<(const Done& other) const {
            return seed != other.seed ? seed < other.seed : number < other.number;
        }
    };
    std::vector<Done> done;
    std::string pending;  // the line being read
    std::uintmax_t whole = 0, number = 0;
    std::string distrust;
    bool bad = false;
    std::string failure;
    const bool read = files::readStream(
        file.descriptor(), std::numeric_limits<std::size_t>::max(),
        [&](std::string_view piece) {
            while (!bad && !piece.empty()) {
                const std::size_t end = piece.find('\n');
                pending += piece.substr(0, end);
                if (end == std::string_view::npos) {
                    bad = pending.size() > maxResultLine;
                    break;
                }
                piece.remove_prefix(end + 1);
                ++number;
                const auto line = solvedLineOf(pending);
                bad = !line;
                if (line) {
                    distrust = distrustOf(*line, arguments);
                    bad = !distrust.empty();
                    done.push_back({line->seed, number});
                }
                whole += pending.size() + 1;
                pending.clear();
            }
            return !bad;
        },
        &failure);
    if (!read) {
        problem = "cannot read " + path + " (" + failure + ")";
        return std::nullopt;
    }
    if (bad) {
        const std::uintmax_t at = number + (pending.empty() ? 0 : 1);
        problem =
            path + " line " + std::to_string(at) +
            (distrust.empty() ? " is not a tavrel-solve line" : " cannot be trusted: " + distrust);
        return std::nullopt;
    }
    std::sort(done.begin(), done.end());
    const auto twice = std::adjacent_find(
        done.begin(), done.end(), [](const Done& a, const Done& b) { return a.seed == b.seed; });
    if (twice != done.end()) {
        problem = path + " line " + std::to_string(std::next(twice)->number) +
                  " cannot be trusted: seed " + std::to_string(twice->seed) +
                  " has a line already (line " + std::to_string(twice->number) + ")";
        return std::nullopt;
    }
    if (!pending.empty() && !file.cut(whole, &failure)) {
        problem = "cannot cut the unfinished last line of " + path + " (" + failure + ")";
        return std::nullopt;
    }
    std::vector<std::uint32_t> seeds(done.size());
    std::transform(done.begin(), done.end(), seeds.begin(), [](const Done& d) { return d.seed; });
    return seeds;
}

// The seeds of the range that have no line yet, in order, one at a time: the
// range's length costs no memory.
class SeedsToSolve {
public:
    SeedsToSolve(std::uint32_t first, std::uint32_t last, const std::vector<std::uint32_t>& done)
        : next_(first), done_(done), skip_(std::lower_bound(done.begin(), done.end(), first)) {
        const auto past = std::upper_bound(done.begin(), done.end(), last);
        count_ = std::uint64_t{last} - first + 1 - static_cast<std::uint64_t>(past - skip_);
    }
    std::uint64_t count() const { return count_; }
    // Only while seeds are left.
    std::uint32_t take() {
        while (skip_ != done_.end() && *skip_ == next_) {
            ++skip_;
            ++next_;
        }
        return static_cast<std::uint32_t>(next_++);
    }

private:
    std::uint64_t next_;
    const std::vector<std::uint32_t>& done_;
    std::vector<std::uint32_t>::const_iterator skip_;
    std::uint64_t count_ = 0;
};

// Solves seeds on worker threads and hands the results back in seed order.
// Workers stay at most `lead` seeds ahead of the printing, in a ring of that
// many places, so memory stays bounded whatever the range.
class Workers {
public:
    struct Result {
        std::uint32_t seed = 0;
        Solved solved;
        std::exception_ptr failure;
    };

    Workers(SeedsToSolve& seeds, const Arguments& arguments)
        : seeds(seeds), arguments(arguments), results(lead) {
        try {
            for (unsigned i = 0; i < arguments.jobs; ++i) threads.emplace_back([this] { work(); });
        } catch (...) {
            // A thread the system would not start: the ones running must end
            // before the error goes on, or their destruction ends the program.
            stop();
            throw;
        }
    }
    ~Workers() { stop(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The index-th seed's result; a failure of its search is thrown here.
    Result take(std::uint64_t index) {
        std::unique_lock lock(mutex);
        std::optional<Result>& place = results[index % lead];
        ready.wait(lock, [&] { return place.has_value(); });
        Result result = std::move(*place);
        place.reset();
        taken = index + 1;
        ready.notify_all();
        if (result.failure) std::rethrow_exception(result.failure);
        return result;
    }

private:
    static constexpr std::size_t lead = 256;

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        ready.notify_all();
        for (std::thread& thread : threads) thread.join();
    }

    void work() {
        for (;;) {
            std::uint64_t index = 0;
            Result result;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return stopping || next < taken + lead; });
                if (stopping || next >= seeds.count()) return;
                index = next++;
                result.seed = seeds.take();
            }
            try {
                result.solved = solveSeed(result.seed, arguments);
            } catch (...) {
                result.failure = std::current_exception();
            }
            std::lock_guard lock(mutex);
            results[index % lead] = std::move(result);
            ready.notify_all();
        }
    }

    SeedsToSolve& seeds;
    const Arguments& arguments;
    std::vector<std::optional<Result>> results;
    std::mutex mutex;
    std::condition_variable ready;
    std::uint64_t next = 0;
    std::uint64_t taken = 0;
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

// How often each value came, for quantiles in memory that does not grow with
// the range: bounded by how many values there are, not how many seeds.
template <typename Key>
class Histogram {
public:
    void add(Key key) {
        ++counts_[key];
        ++total_;
    }
    std::uint64_t total() const { return total_; }
    Key smallest() const { return counts_.begin()->first; }
    Key largest() const { return counts_.rbegin()->first; }
    // The value a sorted list of them holds at this fraction of its length.
    Key at(double fraction) const {
        const auto index = std::min(
            total_ - 1, static_cast<std::uint64_t>(fraction * static_cast<double>(total_)));
        std::uint64_t passed = 0;
        for (const auto& [key, count] : counts_) {
            passed += count;
            if (passed > index) return key;
        }
        return largest();
    }

private:
    std::map<Key, std::uint64_t> counts_;
    std::uint64_t total_ = 0;
};

// A seed's processor time kept to three significant figures (half a percent
// at most), which bounds how many kinds of time there are.
struct RoundedTime {
    static std::int64_t key(double milliseconds) {
        std::int64_t micro = std::llround(milliseconds * 1e3);
        std::int64_t scale = 1;
        while (micro >= 1000) {
            micro = (micro + 5) / 10;
            scale *= 10;
        }
        return micro * scale;
    }
    static double milliseconds(std::int64_t key) { return static_cast<double>(key) / 1e3; }
};

struct Figures {
    std::size_t seeds = 0;
    double totalMilliseconds = 0;
    double longestMilliseconds = 0;
    Histogram<std::int64_t> times;   // RoundedTime keys, with --stats only
    Histogram<std::int64_t> scores;  // of won seeds
    std::size_t won = 0;
    std::size_t searchBytes = 0;

    void addTime(double milliseconds) {
        totalMilliseconds += milliseconds;
        longestMilliseconds = std::max(longestMilliseconds, milliseconds);
        times.add(RoundedTime::key(milliseconds));
    }
};

void printFigures(const Figures& figures, double wallSeconds) {
    const std::size_t seeds = figures.seeds;
    std::fprintf(stderr, "seeds %zu, won %zu, wall %.1f s\n", seeds, figures.won, wallSeconds);
    if (seeds > 0) {
        std::fprintf(
            stderr, "time per seed (processor ms): mean %.3f, median %.3f, p99 %.3f, max %.3f\n",
            figures.totalMilliseconds / static_cast<double>(seeds),
            RoundedTime::milliseconds(figures.times.at(0.5)),
            RoundedTime::milliseconds(figures.times.at(0.99)), figures.longestMilliseconds);
    }
    if (figures.scores.total() > 0) {
        std::fprintf(stderr,
                     "score of won seeds: min %lld, p10 %lld, median %lld, p90 %lld, max %lld\n",
                     static_cast<long long>(figures.scores.smallest()),
                     static_cast<long long>(figures.scores.at(0.1)),
                     static_cast<long long>(figures.scores.at(0.5)),
                     static_cast<long long>(figures.scores.at(0.9)),
                     static_cast<long long>(figures.scores.largest()));
    }
    std::fprintf(stderr, "memory: largest search %.1f MB, peak resident %.1f MB\n",
                 static_cast<double>(figures.searchBytes) / 1e6,
                 static_cast<double>(files::peakResidentBytes()) / 1e6);
}

int failed(const std::string& message) {
    std::fprintf(stderr, "tavrel-solve: %s\n", message.c_str());
    return 1;
}

int run(const Arguments& arguments) {
    std::vector<std::uint32_t> done;
    files::OutputFile file;
    if (!arguments.output.empty()) {
        std::string failure;
        if (!file.open(arguments.output, files::OutputFile::Mode::append, &failure))
            return failed("cannot write " + arguments.output + " (" + failure + ")");
        // Two runs on one file would each write every seed.
        if (!file.lockAlone())
            return failed(arguments.output + " is in use by another tavrel-solve run");
        std::string problem;
        auto read = readDone(file, arguments.output, arguments, problem);
        if (!read) return failed(problem);
        done = std::move(*read);
    }
    SeedsToSolve seeds(arguments.first, arguments.last, done);
    auto write = [&](const std::string& line) {
        std::string failure;
        if (file.isOpen() ? file.write(line, &failure)
                          : files::writeAll(STDOUT_FILENO, line, &failure))
            return true;
        failed("cannot write " + (file.isOpen() ? arguments.output : "standard output") + " (" +
               failure + ")");
        return false;
    };

    const auto started = std::chrono::steady_clock::now();
    Figures figures;
    Progress progress(seeds.count());
    {
        Workers workers(seeds, arguments);
        for (std::uint64_t i = 0; i < seeds.count(); ++i) {
            const Workers::Result result = workers.take(i);
            const SolvedLine line =
                verifiedLine(result.seed, arguments.from, result.solved.solution);
            if (!write(solvedLineText(line) + '\n')) return 1;
            figures.won += line.won;
            if (arguments.stats) figures.addTime(result.solved.milliseconds);
            if (line.won && arguments.stats) figures.scores.add(line.score);
            figures.searchBytes = std::max(figures.searchBytes, result.solved.solution.searchBytes);
            figures.seeds = i + 1;
            progress.update(i + 1, figures.won);
        }
    }
    progress.update(seeds.count(), figures.won, true);
    if (arguments.stats) {
        printFigures(
            figures,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        auto arguments = parseArguments(files::utf8Arguments(argc, argv));
        if (!arguments) return usageError();
        if (arguments->from == "-") {
            std::string failure;
            if (!readMoveLine(STDIN_FILENO, &arguments->from, &failure))
                return failed("cannot read standard input (" + failure + ")");
        }
        return run(*arguments);
    } catch (const std::exception& error) {
        return failed(std::string("unexpected error (") + error.what() + ")");
    } catch (...) {
        return failed("unexpected error (unknown failure)");
    }
}
