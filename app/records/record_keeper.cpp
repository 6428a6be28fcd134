// The record's score and win come from replaying its line, so the log holds
// exactly what its verification will find.
#include "app/records/record_keeper.hpp"

#include "app/player_folder.hpp"
#include "app/records/game_log.hpp"
#include "game/rules/commands.hpp"
#include "game/rules/rules.hpp"
#include "platform/files/host.hpp"

namespace records {

// Without a data folder log_ stays empty, so record() only marks the game as recorded and writes
// nothing.
RecordKeeper::RecordKeeper(std::optional<std::filesystem::path> dataFolder, Tell tell, Clock clock)
    : tell_(std::move(tell)), clock_(std::move(clock)) {
    if (dataFolder) log_ = *dataFolder / logFileName;
}

void RecordKeeper::moved(std::uint32_t seed, const std::string& line, bool undoUsed, bool cleared) {
    // A win is logged at its winning move, and recorded_ then stops the later ended() call from
    // logging the same game again.
    if (cleared && !recorded_) record(seed, line, undoUsed);
}

void RecordKeeper::ended(std::uint32_t seed, const std::string& line, bool undoUsed) {
    // A game ended before any move character, such as a restart at once, is not logged; recorded_
    // is cleared either way so the next game starts unrecorded.
    if (!recorded_ && movesIn(line) > 0) record(seed, line, undoUsed);
    recorded_ = false;
}

void RecordKeeper::record(std::uint32_t seed, const std::string& line, bool undoUsed) {
    // Set before any write, so a missing log or a failed append still counts the game as recorded
    // and ended() never retries it.
    recorded_ = true;
    if (!log_) return;
    GameRecord game;
    game.seed = seed;
    game.line = line;
    SeededGame replayed(seed);
    // Every command character is run on a fresh game from the seed, and the score and win are read
    // from that replay, not from the live game.
    for (char command : line) replayed.run(command);
    game.moves = static_cast<std::int64_t>(movesIn(line));
    game.score = replayed.state().score;
    game.won = replayed.state().cleared;
    game.undoUsed = undoUsed;
    game.date = clock_();
    game.version = TAVREL_VERSION;
    std::string failure;
    // The folder is made before each append; the && stops at the first failing step, so failure
    // holds that step's reason.
    if (makeFolder(log_->parent_path(), &failure) && appendRecord(*log_, game, &failure)) {
        files::storeWrites();
        return;
    }
    // Only the first failure of a run is told; later failures are silent, and failed_ stays true.
    if (!failed_)
        tell_("cannot log the game in " + files::utf8Of(*log_) + " (" + failure +
              "); play goes on, but the statistics miss this game");
    failed_ = true;
}

}  // namespace records
