// The played line, and the board rebuilt from it.
#include "app/played_game.hpp"

#include <optional>

#include "game/rules/commands.hpp"
#include "rnd/rnd.hpp"

// The given line is taken as it stands, unchecked; the redo list and the undo flag start over.
void PlayedGame::start(std::uint32_t seed, std::string line) {
    seed_ = seed;
    line_ = std::move(line);
    undone_.clear();
    undoUsed_ = false;
}

bool PlayedGame::take(char command, const GameState& before, const GameState& after) {
    const Command* row = findCommand(command);
    // Commands findCommand does not know, or that a line does not hold, are refused before
    // anything else.
    if (row == nullptr || !row->inLine) return false;
    // A restart of a game without moves leaves the same board: nothing to undo.
    const bool tookEffect = row->kind == CommandKind::restart ? !currentGame().empty()
                                                              : !rules::sameBoard(before, after);
    // For example, after moves "ab" a restart is kept, but a second restart right after it finds
    // currentGame empty and is refused.
    if (!tookEffect) return false;
    line_ += command;
    undone_.clear();
    return true;
}

// The undo flag is set even when the command taken back is a restart.
bool PlayedGame::undo() {
    if (line_.empty()) return false;
    undone_ += line_.back();
    line_.pop_back();
    undoUsed_ = true;
    return true;
}

// The command goes back on the line without any check that it still takes effect; the caller runs
// it.
std::optional<char> PlayedGame::redo() {
    if (undone_.empty()) return std::nullopt;
    const char command = undone_.back();
    undone_.pop_back();
    line_ += command;
    return command;
}

// Everything after the last restart character, or the whole line when there is none.
std::string_view PlayedGame::currentGame() const {
    const std::size_t restart = line_.rfind(commandOf(CommandKind::restart).character);
    return std::string_view(line_).substr(restart == std::string::npos ? 0 : restart + 1);
}

// A fresh seeded game replays each command, and take drops those that change nothing, so the
// result holds only moves and restarts that took effect.
std::string effectiveLine(std::uint32_t seed, std::string_view text) {
    SeededGame replay(seed);
    PlayedGame played;
    played.start(seed);
    for (char command : text) {
        const GameState before = replay.state();
        replay.run(command);
        played.take(command, before, replay.state());
    }
    return played.line();
}

void replayOnto(GameState& game, std::uint32_t seed, std::string_view line) {
    SeededGame replay(seed);
    for (char command : line) replay.run(command);
    game = replay.state();
    // The random source is set to the seed advanced by the rolls the replay drew, so later draws
    // go on as they would have in play.
    rnd::setSeedAt(seed, replay.rollsDrawn());
}
