// The cache holds lines "par<TAB>seed=N<TAB>score=S<TAB>version=V"; a line of
// another version, or one it cannot read, is passed over and worked out again:
// the cache holds nothing the player made.
#include "app/records/par.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "app/lines/written_number.hpp"
#include "app/records/game_log.hpp"
#include "platform/files/host.hpp"
#include "platform/files/read_file.hpp"
#include "solver/solver.hpp"

namespace records {

namespace {

constexpr std::size_t cacheSizeLimit = 16u << 20;
// A score search takes some 100 ms (under 100,000 closures) and ends by its own
// bounds; this only stops one that would look like a hang. A limit in work,
// not time, gives every machine the same par. A search cut short is not kept.
constexpr std::uint64_t searchWorkLimit = 2'500'000;

std::string cacheLine(std::uint32_t seed, std::int64_t score) {
    return "par\tseed=" + std::to_string(seed) + "\tscore=" + std::to_string(score) +
           "\tversion=" TAVREL_VERSION "\n";
}

// The number after the name, as cacheLine writes it.
template <typename Number>
bool numberAfter(std::string_view text, std::string_view name, Number* value) {
    if (!text.starts_with(name)) return false;
    const std::optional<Number> number = writtenNumber<Number>(text.substr(name.size()));
    if (number) *value = *number;
    return number.has_value();
}

void readCache(const std::filesystem::path& cache, std::map<std::uint32_t, std::int64_t>* known) {
    std::string bytes;
    std::string failure;
    if (!files::readRegularFile(files::utf8Of(cache), cacheSizeLimit, &bytes, &failure)) return;
    std::string_view text = bytes;
    const std::string_view version = "\tversion=" TAVREL_VERSION;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) break;  // being written, or cut
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.starts_with("par\t") || !line.ends_with(version)) continue;
        line.remove_prefix(4);
        line.remove_suffix(version.size());
        const std::size_t tab = line.find('\t');
        std::uint32_t seed = 0;
        std::int64_t score = 0;
        if (tab == std::string_view::npos || !numberAfter(line.substr(0, tab), "seed=", &seed) ||
            !numberAfter(line.substr(tab + 1), "score=", &score))
            continue;
        (*known)[seed] = score;
    }
}

}  // namespace

ParBook::ParBook(std::optional<std::filesystem::path> cache) : cache_(std::move(cache)) {
    if (cache_) readCache(*cache_, &known_);
}

std::optional<std::int64_t> ParBook::parOf(std::uint32_t seed) {
    if (const auto found = known_.find(seed); found != known_.end()) return found->second;
    solver::Options options;
    options.goal = solver::Goal::score;
    options.workLimit = searchWorkLimit;
    const solver::Solution solution = solver::solve(solver::Position(seed), options);
    if (!solution.won) return std::nullopt;
    if (solution.work >= searchWorkLimit) return solution.finalScore;
    known_[seed] = solution.finalScore;
    if (cache_) {
        // The cache is a convenience: a failed write costs only a search next time.
        std::string failure;
        if (appendWholeLine(*cache_, cacheLine(seed, solution.finalScore), &failure))
            files::storeWrites();
    }
    return solution.finalScore;
}

}  // namespace records
