// The log's record text, its reading and its appends; the rules' own replay
// checks each record.
#include "app/records/game_log.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "app/lines/written_number.hpp"
#include "game/rules/commands.hpp"
#include "game/rules/rules.hpp"
#include "platform/files/host.hpp"
#include "platform/files/read_file.hpp"
#include "platform/files/write_file.hpp"
#include "rnd/rnd.hpp"

namespace records {

namespace {

// The first tab-separated item of every record.
constexpr std::string_view recordKind = "game";

// Returns false, so a caller can write return refuse(...).
bool refuse(std::string* problem, std::string reason) {
    *problem = std::move(reason);
    return false;
}

// Digits only, no sign and no leading zero, as recordText writes them.
template <typename Number>
bool parseNumber(std::string_view text, Number* value) {
    // On any text writtenNumber turns down, *value is left untouched.
    const std::optional<Number> number = writtenNumber<Number>(text);
    if (number) *value = *number;
    return number.has_value();
}

bool parseFlag(std::string_view text, bool* value) {
    // Only "0" and "1" are flags; "true", "01" or an empty value fail.
    if (text != "0" && text != "1") return false;
    *value = text == "1";
    return true;
}

// The fields a record must hold, each once.
enum Field : unsigned {
    formatField = 1u << 0,
    seedField = 1u << 1,
    scoreField = 1u << 2,
    wonField = 1u << 3,
    movesField = 1u << 4,
    undoField = 1u << 5,
    dateField = 1u << 6,
    versionField = 1u << 7,
    lineField = 1u << 8,
    // All nine bits set, 511; a record is whole only when the seen bits equal this.
    everyField = (1u << 9) - 1,
};

struct FieldName {
    std::string_view name;
    Field field;
};
// The order here is the order missingFields names the absent fields.
constexpr FieldName fieldNames[] = {
    {"format", formatField}, {"seed", seedField},       {"score", scoreField},
    {"won", wonField},       {"moves", movesField},     {"undo", undoField},
    {"date", dateField},     {"version", versionField}, {"line", lineField},
};

// Reads one known field's value into the record; false when it is not valid.
bool takeField(Field field, std::string_view value, GameRecord* record, int* format) {
    switch (field) {
        // The format is read even when it differs from recordFormat; parseRecord judges it after
        // every field is read.
        case formatField: return parseNumber(value, format);
        case seedField:
            // A record whose seed equals rnd::unpredictableSeed is refused.
            return parseNumber(value, &record->seed) && record->seed != rnd::unpredictableSeed;
        case scoreField: return parseNumber(value, &record->score);
        case wonField: return parseFlag(value, &record->won);
        case movesField: return parseNumber(value, &record->moves);
        case undoField: return parseFlag(value, &record->undoUsed);
        // Date, version and line are taken as written; the line is judged later, by verifyRecord.
        case dateField: record->date = value; return true;
        case versionField: record->version = value; return true;
        case lineField: record->line = value; return true;
        case everyField: break;
    }
    return false;
}

// For example, seen holding only format and seed gives "score, won, moves, undo, date, version,
// line".
std::string missingFields(unsigned seen) {
    std::string names;
    for (const FieldName& known : fieldNames) {
        if (seen & known.field) continue;
        if (!names.empty()) names += ", ";
        names += known.name;
    }
    return names;
}

// One nonblank line of the log and how it fared: game is set only when it parsed and replayed
// true, problem otherwise.
struct Checked {
    std::size_t number = 0;  // the line's, from 1
    std::string_view text;
    bool cutShort = false;
    std::optional<PlayedGame> game;
    std::string problem;
};

void check(Checked* line) {
    // The terminator is the record's last byte: without it the record was
    // being written when the program stopped.
    if (line->cutShort) {
        line->problem = "cut short (no line end)";
        return;
    }
    const std::optional<GameRecord> record = parseRecord(line->text, &line->problem);
    // The kept game holds the record's seed, score, win, moves and undo flag, not its line.
    if (record && verifyRecord(*record, &line->problem))
        line->game = {record->seed, record->score, record->won, record->moves, record->undoUsed};
}

// Replaying is nearly all of a reading's time and each record's own, so the
// records are shared out among a few threads; with none to be had (the web
// page), one does it all.
void checkAll(std::vector<Checked>* lines) {
    constexpr unsigned largestThreadCount = 4;
    // hardware_concurrency may give 0, which max turns into one thread.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // For example, 2 records on 8 cores give 2 threads, the caller and one worker; no records give
    // 0, and work then returns at once.
    const std::size_t threads = std::min<std::size_t>({cores, largestThreadCount, lines->size()});
    std::atomic<std::size_t> next = 0;
    // The atomic counter hands each index out once, so every Checked is written by one thread only
    // and needs no lock.
    const auto work = [lines, &next] {
        for (std::size_t i; (i = next++) < lines->size();) check(&(*lines)[i]);
    };
    std::vector<std::thread> workers;
    for (std::size_t started = 1; started < threads; ++started) {
        try {
            // When no thread can be started, no more are tried and the calling thread takes the
            // remaining records itself.
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    // Every worker is joined before the caller goes on to read the results.
    for (std::thread& worker : workers) worker.join();
}

void readLines(std::string_view text, LogRead* read) {
    std::vector<Checked> lines;
    // Blank lines still count, so each reported number is the line's own number in the file.
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // When no line end is left, the rest of the text is the last line, and it is marked cut
        // short.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        lines.push_back({number, line, end == std::string_view::npos, {}, {}});
    }
    checkAll(&lines);
    // Results come out in file order whatever order the threads finished in, since each was
    // written at its own index.
    for (const Checked& line : lines) {
        if (line.game) {
            read->games.push_back(*line.game);
        } else {
            read->badRecords.push_back("line " + std::to_string(line.number) + ": " + line.problem);
        }
    }
}

}  // namespace

std::string recordText(const GameRecord& record) {
    std::string text(recordKind);
    // The 160 bytes cover the fields other than the line, so the text seldom has to grow.
    text.reserve(record.line.size() + 160);
    const auto field = [&text](std::string_view name, std::string_view value) {
        text += '\t';
        text += name;
        text += '=';
        text += value;
    };
    // Each field is a tab, its name, '=' and its value; parseRecord splits on the same characters.
    field("format", std::to_string(recordFormat));
    field("seed", std::to_string(record.seed));
    field("score", std::to_string(record.score));
    field("won", record.won ? "1" : "0");
    field("moves", std::to_string(record.moves));
    field("undo", record.undoUsed ? "1" : "0");
    field("date", record.date);
    field("version", record.version);
    // Last, so that a record cut in its line still shows the rest.
    field("line", record.line);
    text += '\n';
    return text;
}

std::optional<GameRecord> parseRecord(std::string_view text, std::string* problem) {
    const std::size_t kindEnd = text.find('\t');
    // The kind must match exactly; with no tab at all, the whole text must be "game".
    if (text.substr(0, kindEnd) != recordKind) {
        refuse(problem, "not a game record: " + files::quotedShort(text));
        return std::nullopt;
    }
    GameRecord record;
    int format = 0;
    unsigned seen = 0;
    // A record with no tab after its kind has no fields, and fails below as missing all nine.
    std::string_view rest = kindEnd == std::string_view::npos ? "" : text.substr(kindEnd + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\t');
        const std::string_view item = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Only the first '=' splits, so a value may itself hold '='.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            refuse(problem, "a field without '=': " + files::quotedShort(item));
            return std::nullopt;
        }
        const std::string_view name = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        // A name that is none of the known nine matches nothing and is passed over, not refused.
        for (const FieldName& known : fieldNames) {
            if (known.name != name) continue;
            if (seen & known.field) {
                refuse(problem, "the field " + std::string(name) + " twice");
                return std::nullopt;
            }
            seen |= known.field;
            if (!takeField(known.field, value, &record, &format)) {
                refuse(problem, std::string(name) + " is not valid: " + files::quotedShort(value));
                return std::nullopt;
            }
        }
    }
    // A later format may give the known fields other meanings: its records
    // wait for that version rather than count wrongly here.
    if ((seen & formatField) && format != recordFormat) {
        refuse(problem, "a record of format " + std::to_string(format) + "; this version reads " +
                            std::to_string(recordFormat));
        return std::nullopt;
    }
    if (seen != everyField) {
        refuse(problem, "missing " + missingFields(seen));
        return std::nullopt;
    }
    return record;
}

bool verifyRecord(const GameRecord& record, std::string* problem) {
    // The line is replayed on the seed's game from its start, and the record's figures are then
    // checked against the board it leaves.
    SeededGame game(record.seed);
    for (std::size_t i = 0; i < record.line.size(); ++i) {
        const char command = record.line[i];
        if (!isLineCommand(command)) {
            // The position is counted from 1, so the first character is move 1.
            return refuse(problem, "the line holds " + files::quotedShort({&command, 1}) +
                                       " at move " + std::to_string(i + 1) +
                                       ", which no line holds");
        }
        game.run(command);
    }
    const auto moves = static_cast<std::int64_t>(movesIn(record.line));
    if (moves != record.moves)
        return refuse(problem, "the line holds " + std::to_string(moves) + " moves, not " +
                                   std::to_string(record.moves));
    if (game.state().score != record.score)
        return refuse(problem, "the line scores " + std::to_string(game.state().score) + ", not " +
                                   std::to_string(record.score));
    // The won flag must match whether the final board is cleared, in both directions.
    if (game.state().cleared != record.won)
        return refuse(problem, record.won ? "the line does not win" : "the line wins");
    return true;
}

bool appendWholeLine(const std::filesystem::path& file, std::string_view line,
                     std::string* failure) {
    files::OutputFile output;
    if (!output.open(files::utf8Of(file), files::OutputFile::Mode::append, failure)) return false;
    // The lock is waited for, not tried once, so two programs appending at once take turns.
    if (!output.lockWaiting()) return refuse(failure, "cannot lock it");
    std::string text;
    const std::optional<char> last = output.lastByte();
    // A last byte that is not a line end is a record cut short; starting on a new line keeps this
    // record whole, and the cut one reads as its own bad line.
    if (last && *last != '\n') text += '\n';
    text += line;
    // One write of the whole line: with O_APPEND under the lock it lands
    // after every line before it, never inside one.
    return output.write(text, failure) && output.flush(failure);
}

bool appendRecord(const std::filesystem::path& log, const GameRecord& record,
                  std::string* failure) {
    // recordText already ends the text with '\n', so each appended record is a whole line.
    return appendWholeLine(log, recordText(record), failure);
}

LogRead readGameLogText(std::string_view text) {
    // Reading text never sets failure; only bad records are reported.
    LogRead read;
    readLines(text, &read);
    return read;
}

LogRead readGameLog(const std::filesystem::path& log) {
    std::string bytes;
    std::string failure;
    std::error_code ignored;
    // A log that does not exist is an empty read with no failure, as on a first run; any other
    // trouble is left for readRegularFile to report.
    if (std::filesystem::symlink_status(log, ignored).type() ==
        std::filesystem::file_type::not_found)
        return {};
    // A file larger than logSizeLimit, or one that is no regular file, fails as a whole rather
    // than being read in part.
    if (!files::readRegularFile(files::utf8Of(log), logSizeLimit, &bytes, &failure)) {
        LogRead read;
        read.failure = std::move(failure);
        return read;
    }
    return readGameLogText(bytes);
}

std::string currentDate() {
    using namespace std::chrono;
    // system_clock counts UTC time, so the text is UTC, as its closing 'Z' says; the time of day
    // is what remains after the whole days.
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss time(now - day);
    char text[32];
    // The form is year-month-day, a 'T', then hours:minutes:seconds, each part zero-padded.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int{date.year()},
                  unsigned{date.month()}, unsigned{date.day()}, int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return text;
}

}  // namespace records
