// Plays a line through the frame loop's own command dispatch, paced by frames,
// so what the window shows is exactly what a player's keys would have done.
#include "app/watch.hpp"

#include <algorithm>
#include <iterator>

#include "app/move_line.hpp"
#include "game/tavrel.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "solver/solver.hpp"
#include "view/text.hpp"

namespace {

// Fixed keys, like the help screen's: the key map's bindings would change the
// game under the line being watched.
constexpr int keySpace = keyCodeOf("KEY_SPACE");
constexpr int keyQ = keyCodeOf("KEY_Q");

constexpr int pausedX = view::lineColumn;
constexpr int pausedY = 240;
constexpr unsigned pausedColour = 0xFFFF00;

}  // namespace

LineWatcher::LineWatcher(std::uint32_t seed, std::string_view line, int movesPerSecond)
    : seed_(seed), movesPerSecond_(std::max(movesPerSecond, 1)) {
    std::copy_if(line.begin(), line.end(), std::back_inserter(line_), isLineCommand);
}

void LineWatcher::start(Tavrel& game) { startGameOf(game, seed_); }

void LineWatcher::drawOver(const Tavrel&) {
    if (paused_) view::drawText(pausedX, pausedY, "Paused: [Space] goes on", pausedColour);
}

ScanOutcome LineWatcher::handleKeys(Tavrel& game) {
    if (Keyobs::isPushed(keyQ)) return ScanOutcome::quit;
    if (Keyobs::isPushed(keySpace)) paused_ = !paused_;
    if (paused_ || next_ == line_.size()) return ScanOutcome::carryOn;
    credit_ += movesPerSecond_;
    while (credit_ >= framesPerSecond && next_ < line_.size()) {
        credit_ -= framesPerSecond;
        runCommand(game, line_[next_++]);
    }
    return ScanOutcome::carryOn;
}

std::optional<std::string> lineToWatch(std::uint32_t seed,
                                       const std::optional<std::string>& commands, int input,
                                       std::string* error) {
    std::string line;
    if (!commands) {
        solver::Options options;
        options.goal = solver::Goal::score;
        const solver::Solution solution = solver::solve(solver::Position(seed), options);
        if (!solution.won) {
            *error = "the solver found no win for seed " + std::to_string(seed);
            return std::nullopt;
        }
        return solution.line;
    }
    if (*commands == "-") {
        std::string failure;
        if (!readMoveLine(input, &line, &failure)) {
            *error = "cannot read the commands from standard input (" + failure + ")";
            return std::nullopt;
        }
    } else {
        line = *commands;
    }
    // Other characters are passed over, as a replay does; a line of nothing
    // else is most likely a mistake, and would show a game standing still.
    if (std::none_of(line.begin(), line.end(), isLineCommand)) {
        *error = "the commands hold no move to watch (" + lineCommandList() + ")";
        return std::nullopt;
    }
    return line;
}
