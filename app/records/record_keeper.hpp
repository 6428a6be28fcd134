// Keeps each game the player ends in the log: a game is recorded once, when it
// is won or else when it ends (restart, new game, quit) after a move. Told of
// the game's moves and end by the game's hook; reads nothing of the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace records {

class RecordKeeper {
public:
    using Clock = std::function<std::string()>;
    using Tell = std::function<void(const std::string&)>;

    // Without a data folder nothing is kept, as nothing of the game in play
    // is. `tell` hears a failure to keep a game, once a run.
    RecordKeeper(std::optional<std::filesystem::path> dataFolder, Tell tell, Clock clock);

    // After a move that took effect: a game just won (cleared) is recorded at once.
    void moved(std::uint32_t seed, const std::string& line, bool undoUsed, bool cleared);
    // The game ends: recorded unless it was already, or holds no move.
    void ended(std::uint32_t seed, const std::string& line, bool undoUsed);

    // True once a failure was told; the game goes on regardless.
    bool failed() const { return failed_; }

private:
    void record(std::uint32_t seed, const std::string& line, bool undoUsed);

    std::optional<std::filesystem::path> log_;
    Tell tell_;
    Clock clock_;
    bool recorded_ = false;
    bool failed_ = false;
};

}  // namespace records
