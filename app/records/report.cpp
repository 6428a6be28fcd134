// Ties the log, the summary and par together for one showing.
#include "app/records/report.hpp"

#include "app/records/game_log.hpp"
#include "app/records/par.hpp"
#include "app/records/statistics.hpp"
#include "platform/files/host.hpp"

namespace records {

namespace {

// A junk log holds a bad record a line: a few name the kind of damage.
constexpr std::size_t namedProblems = 3;

}  // namespace

StatisticsReport reportStatistics(const std::filesystem::path& dataFolder) {
    const std::filesystem::path log = dataFolder / logFileName;
    const std::string shownLog = files::utf8Of(log);
    const LogRead read = readGameLog(log);
    StatisticsReport report;
    if (!read.failure.empty()) {
        report.problems.push_back("cannot read " + shownLog + " (" + read.failure + ")");
        report.logUnreadable = true;
    }
    for (std::size_t i = 0; i < read.badRecords.size() && i < namedProblems; ++i)
        report.problems.push_back(shownLog + " " + read.badRecords[i] + "; it does not count");
    if (read.badRecords.size() > namedProblems)
        report.problems.push_back(shownLog + ": " +
                                  std::to_string(read.badRecords.size() - namedProblems) +
                                  " more bad records; they do not count");
    ParBook pars(dataFolder / parFileName);
    report.lines = statisticsLines(
        summarize(read.games), [&pars](std::uint32_t seed) { return pars.parOf(seed); },
        read.badRecords.size());
    return report;
}

}  // namespace records
