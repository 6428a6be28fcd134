// Opens the statistics screen from the player's data folder: the report's
// lines on the screen, its problems told once a run.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

class Tavrel;

namespace records {

class StatisticsScreen {
public:
    using Tell = std::function<void(const std::string&)>;

    StatisticsScreen(std::optional<std::filesystem::path> dataFolder, Tell tell)
        : dataFolder_(std::move(dataFolder)), tell_(std::move(tell)) {}

    void show(Tavrel& game);

private:
    std::optional<std::filesystem::path> dataFolder_;
    Tell tell_;
    std::set<std::string> told_;
};

}  // namespace records
