// The log of ended games in the player's data folder: one record a line,
// appended whole under a lock, read back through the one reader and checked by
// replaying each record's line on the rules. Never rewrites or cuts the log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// The log's name in the player's data folder.
inline constexpr const char* logFileName = "games.log";
// The record format this version writes and reads; see docs/records.md.
inline constexpr int recordFormat = 1;
// About 17,000 games of 15,000 moves: a lifetime of play, and a bound on what
// a hostile file can make the game hold.
inline constexpr std::size_t logSizeLimit = 256u << 20;

struct GameRecord {
    std::uint32_t seed = 0;
    // The command characters of the game from its start: moves, and restarts
    // when the player's line holds them.
    std::string line;
    std::int64_t score = 0;
    bool won = false;
    std::int64_t moves = 0;  // the move characters of the line
    bool undoUsed = false;
    std::string date;     // UTC, 2026-12-17T22:33:45Z
    std::string version;  // of the program that played it
};

// The record as the log holds it, its line break included.
std::string recordText(const GameRecord& record);

// One line of the log, without its line break: the record, or none with the
// reason. Fields it does not know are passed over, so later versions may add
// some; a record of a later format is refused by name.
std::optional<GameRecord> parseRecord(std::string_view text, std::string* problem);

// Replays the record's line from its seed's start: true when the line holds
// only line commands and gives the record's moves, score and win.
bool verifyRecord(const GameRecord& record, std::string* problem);

// Appends a line of text, its line break included, to a file of such lines,
// made when missing: one write under a lock, after a torn last line (a write
// cut by a crash) is ended so that it stays a bad line of its own; then handed
// to the disk. False with the reason when it cannot be kept.
bool appendWholeLine(const std::filesystem::path& file, std::string_view line,
                     std::string* failure);

// Appends the record to the log, made when missing, and hands it to the disk.
// Whole records under a lock: two games ending at once never mix their bytes.
// A torn last record (a write cut by a crash) is ended first so that it stays
// a bad line of its own. False with the reason when it cannot be kept.
bool appendRecord(const std::filesystem::path& log, const GameRecord& record, std::string* failure);

// What a verified record tells the statistics; its line is not kept.
struct PlayedGame {
    std::uint32_t seed = 0;
    std::int64_t score = 0;
    bool won = false;
    std::int64_t moves = 0;
    bool undoUsed = false;
};

struct LogRead {
    // In the order the games ended.
    std::vector<PlayedGame> games;
    // "line N: reason", one for each record that does not count.
    std::vector<std::string> badRecords;
    // The reason the log could not be read at all; empty when it was (a
    // missing log is an empty one).
    std::string failure;
};

// Reads the log through the one reader, verifying every record.
LogRead readGameLog(const std::filesystem::path& log);
// The same for the log's bytes.
LogRead readGameLogText(std::string_view text);

// The date now, as records hold it.
std::string currentDate();

}  // namespace records
