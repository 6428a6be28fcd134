// The screen's lines are --stats' lines.
#include "app/records/statistics_screen.hpp"

#include <vector>

#include "app/records/report.hpp"
#include "view/statistics_screen.hpp"

namespace records {

// The report is built again at each showing, so the lines follow the log as it stands.
void StatisticsScreen::show(Tavrel& game) {
    if (!dataFolder_) {
        view::showStatistics(game, {"No data folder:", "no game is kept"});
        return;
    }
    const StatisticsReport report = reportStatistics(*dataFolder_);
    for (const std::string& problem : report.problems) {
        // told_ keeps every problem already told, so opening the screen again repeats none within
        // the run.
        if (told_.insert(problem).second) tell_(problem);
    }
    view::showStatistics(game, report.lines);
}

}  // namespace records
