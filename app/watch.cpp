// Plays a line through the frame loop's own command dispatch, paced by frames,
// so what the window shows is exactly what a player's keys would have done.
#include "app/watch.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "app/command_line.hpp"
#include "app/lines/move_line.hpp"
#include "game/rules/rules.hpp"
#include "game/tavrel.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "solver/solver.hpp"
#include "view/hint.hpp"
#include "view/text.hpp"

namespace {

// Fixed keys, like the help screen's: the key map's bindings would change the
// game under the line being watched.
constexpr int keySpace = keyCodeOf("KEY_SPACE");
constexpr int keyQ = keyCodeOf("KEY_Q");
constexpr int keyN = keyCodeOf("KEY_N");
constexpr int keyR = keyCodeOf("KEY_R");
// Keypad + and -, or the arrows up and down: faster and slower.
constexpr std::array fasterKeys{keyCodeOf("KEY_ADD"), keyCodeOf("KEY_UP")};
constexpr std::array slowerKeys{keyCodeOf("KEY_SUBTRACT"), keyCodeOf("KEY_DOWN")};

// The speeds the keys step through, each about twice the one before, over the
// whole range --speed takes; a speed given between two steps goes to the next.
constexpr std::array speedSteps{LaunchOptions::slowestSpeed, 2, 4, 8, 15, 30, 60, 125, 250, 500,
                                LaunchOptions::fastestSpeed};

int fasterThan(int speed) {
    const auto step = std::upper_bound(speedSteps.begin(), speedSteps.end(), speed);
    return step != speedSteps.end() ? *step : speed;
}

int slowerThan(int speed) {
    const auto step = std::lower_bound(speedSteps.begin(), speedSteps.end(), speed);
    return step != speedSteps.begin() ? *(step - 1) : speed;
}

bool anyPushed(std::span<const int> keys) {
    return std::any_of(keys.begin(), keys.end(), [](int key) { return Keyobs::isPushed(key); });
}

// Where the welcome block stands, which a watched game does not show: none of
// its keys would work. Clear of the congratulation block below it.
constexpr int blockTop = 40;
constexpr int lineStep = 20;
constexpr unsigned headlineColour = 0x80C0FF;
constexpr unsigned pausedColour = 0xFFFF00;

}  // namespace

LineWatcher::LineWatcher(std::uint32_t seed, std::string_view line, int movesPerSecond,
                         WelcomeNotes notes, std::optional<std::filesystem::path> dataFolder)
    : seed_(seed), movesPerSecond_(std::max(movesPerSecond, 1)), notes_(std::move(notes)),
      dataFolder_(std::move(dataFolder)) {
    line_ = lineCommandsOf(line);
    moveCount_ = movesIn(line_);
}

void LineWatcher::start(Tavrel& game) {
    startGameOf(game, seed_);
    // The line plays it, so no welcome greets a player.
    game.played = true;
}

void LineWatcher::drawOver(const Tavrel& game) {
    if (player_) {
        player_->drawOver(game);
        return;
    }
    drawBlock(game);
    if (rules::isStuck(game)) view::drawStuck();
}

void LineWatcher::drawBlock(const Tavrel& game) const {
    const auto count = [](std::size_t n) { return std::to_string(n); };
    const auto moves = [&](std::size_t n) { return count(n) + (n == 1 ? " move" : " moves"); };
    int y = blockTop;
    const auto line = [&](int x, const std::string& text, unsigned colour) {
        view::drawText(x, y, text, colour);
        y += lineStep;
    };
    line(view::headlineColumn, "Watching seed " + std::to_string(seed_), headlineColour);
    if (next_ < line_.size()) {
        line(view::lineColumn, "Move " + count(movesMade_) + " of " + count(moveCount_),
             view::white);
        if (paused_) {
            line(view::lineColumn, "Paused: [Space] goes on", pausedColour);
        } else {
            line(view::lineColumn, std::to_string(movesPerSecond_) + "/s, [Space] Pause",
                 view::white);
        }
        line(view::lineColumn, "[+],[-] Faster, slower", view::white);
    } else {
        line(view::lineColumn, "Line over: " + moves(movesMade_), view::white);
        // A line of moves the board never allowed would look like a game standing still.
        if (movesMade_ > 0 && movesVoid_ == movesMade_) {
            line(view::lineColumn, "No move could be made", pausedColour);
        } else if (movesVoid_ > 0) {
            line(view::lineColumn, count(movesVoid_) + " could not be made", pausedColour);
        }
    }
    // The congratulation block offers the same keys where these would stand.
    if (game.cleared) return;
    line(view::lineColumn, "[R] Play this seed", view::white);
    line(view::lineColumn, "[N] New game", view::white);
    line(view::lineColumn, view::quitLine, view::grey);
}

void LineWatcher::playDueMoves(Tavrel& game) {
    credit_ += movesPerSecond_;
    while (credit_ >= framesPerSecond && next_ < line_.size()) {
        credit_ -= framesPerSecond;
        const char command = line_[next_++];
        const std::optional<MoveCommand> move = moveOf(command);
        if (move) {
            ++movesMade_;
            // A move the board does not allow changes nothing at all.
            if (!rules::canMake(game, *move)) ++movesVoid_;
        }
        runCommand(game, command);
        if (!move) game.played = true;  // a restart in the line brings no welcome either
    }
}

ScanOutcome LineWatcher::handleKeys(Tavrel& game) {
    if (player_) return player_->handleKeys(game);
    if (Keyobs::isPushed(keyQ)) return ScanOutcome::quit;
    // As in play: R the same game again from its start, N one of a typed seed;
    // the player's keys rule from then on. A cancelled seed entry goes on watching.
    if (Keyobs::isPushed(keyR) || Keyobs::isPushed(keyN)) {
        if (Keyobs::isPushed(keyN) && !game.enterSeed()) return ScanOutcome::endScan;
        game.reset();
        player_ = makePlayerDriver(PlayerOptions{.notes = notes_, .dataFolder = dataFolder_});
        player_->start(game);
        return ScanOutcome::endScan;
    }
    if (Keyobs::isPushed(keySpace)) paused_ = !paused_;
    if (anyPushed(fasterKeys)) movesPerSecond_ = fasterThan(movesPerSecond_);
    if (anyPushed(slowerKeys)) movesPerSecond_ = slowerThan(movesPerSecond_);
    if (!paused_ && next_ < line_.size()) playDueMoves(game);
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
