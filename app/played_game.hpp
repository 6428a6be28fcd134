// The game in play as a seed and the line of what took effect since the seed
// was set: what undo and redo work on, what is kept for continuing and what
// the log of games takes when a game ends. The board itself is the game
// object's; a line is all it takes to rebuild it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/rules.hpp"

class PlayedGame {
public:
    // A game of the seed from its start; `line` is what took effect in it so
    // far (a continued game, a shared position).
    void start(std::uint32_t seed, std::string line = {});

    // Keeps a move or restart that ran on the board, which stood at `before`
    // and now stands at `after`, when it took effect: a move that changed the
    // board, a restart of a game with moves since its start. A new command
    // drops what was undone. True when the line grew.
    bool take(char command, const GameState& before, const GameState& after);

    // Takes the line's last command back onto the redo list; false when the
    // line is empty. The caller rebuilds the board (replayOnto).
    bool undo();
    // Takes the last undone command back off the redo list, to be run again;
    // none when nothing was undone.
    std::optional<char> redo();

    std::uint32_t seed() const { return seed_; }
    // Moves and restarts, in the order they took effect.
    const std::string& line() const { return line_; }
    // The moves since the last restart: the game the board shows.
    std::string_view currentGame() const;
    // The commands undone and not made again, the next redo last.
    const std::string& undone() const { return undone_; }
    // Once undo was used in this game of the seed (a restart keeps it).
    bool undoUsed() const { return undoUsed_; }

private:
    std::uint32_t seed_ = 0;
    std::string line_;
    std::string undone_;
    bool undoUsed_ = false;
};

// Of the text's moves and restarts, those that take effect when played in
// order on the seed's game, as PlayedGame::take keeps them.
std::string effectiveLine(std::uint32_t seed, std::string_view text);

// Puts the board (the game object's) where the line leaves the seed's game: the board, the
// score and the random source, exactly as playing it did (a replay).
void replayOnto(GameState& game, std::uint32_t seed, std::string_view line);
