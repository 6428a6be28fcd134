// Watching a line of play: the game of a seed plays a line of commands by
// itself in the window, at a set number of moves a second, under a block that
// says so. Space pauses and resumes, keypad + and - (or the arrows up and
// down) make it faster and slower, Escape or Q quits; the end of the line
// stays on screen. R hands the seed's game to the player from its start, N a
// new game of a typed seed, as in play.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/entry.hpp"

struct LaunchOptions;

class LineWatcher final : public FrameDriver {
public:
    static constexpr int framesPerSecond = 20;  // the frame loop's 50 ms pace

    // Only the line's moves and restarts are played, as a replay plays them.
    // The notes are the player's welcome, once R or N hands the game over;
    // the game is then kept in the data folder, as in play.
    LineWatcher(std::uint32_t seed, std::string_view line, int movesPerSecond,
                WelcomeNotes notes = {}, std::optional<std::filesystem::path> dataFolder = {});

    // The seed's game, as if the seed had been typed in.
    void start(Tavrel& game) override;
    void drawOver(const Tavrel& game) override;
    ScanOutcome handleKeys(Tavrel& game) override;
    void stop(Tavrel& game) override {
        if (player_) player_->stop(game);
    }

private:
    void playDueMoves(Tavrel& game);
    void drawBlock(const Tavrel& game) const;

    std::uint32_t seed_;
    std::string line_;
    std::size_t next_ = 0;
    std::size_t moveCount_ = 0;  // of the line's commands, the moves
    std::size_t movesMade_ = 0;  // moves played so far
    std::size_t movesVoid_ = 0;  // of those, the ones the board did not allow
    int movesPerSecond_;
    // Moves owed, in frames' worth: a move is due for every framesPerSecond.
    int credit_ = 0;
    bool paused_ = false;
    WelcomeNotes notes_;
    std::optional<std::filesystem::path> dataFolder_;
    // Set once the player took the game over with R or N.
    std::unique_ptr<FrameDriver> player_;
};

// The line that --play SEED [COMMANDS|-] watches: the commands given, the
// moves read from the descriptor `input` (standard input) for "-", or else the
// solver's best line for the seed. None, with the reason in *error, when there
// is nothing to watch: commands without a single move, unreadable input, or a
// seed the solver cannot win.
std::optional<std::string> lineToWatch(std::uint32_t seed,
                                       const std::optional<std::string>& commands, int input,
                                       std::string* error);
