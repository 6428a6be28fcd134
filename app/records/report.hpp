// The statistics of the player's data folder as the screen and --stats show
// them: the log read and verified, par looked up, the bad records told.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace records {

struct StatisticsReport {
    std::vector<std::string> lines;
    // For standard error, each naming the log: the records that do not count
    // (the first few, then how many more), or why the log cannot be read.
    std::vector<std::string> problems;
    bool logUnreadable = false;
};

StatisticsReport reportStatistics(const std::filesystem::path& dataFolder);

}  // namespace records
