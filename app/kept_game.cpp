// The kept game's file: written whole, read through the one reader, checked
// by a replay before it is offered.
#include "app/kept_game.hpp"

#include <system_error>
#include <vector>

#include "app/error_report.hpp"
#include "app/lines/move_line.hpp"
#include "app/lines/written_number.hpp"
#include "app/player_folder.hpp"
#include "game/rules/commands.hpp"
#include "platform/files/host.hpp"
#include "platform/files/read_file.hpp"
#include "platform/files/write_file.hpp"
#include "rnd/rnd.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view header = "tavrel game 1";
// The line and a few short rows.
constexpr std::size_t keptGameSizeLimit = moveLineInputLimit + 4096;

// The rows of the text, each without its line end; the last may lack one.
std::vector<std::string_view> rowsOf(std::string_view text) {
    std::vector<std::string_view> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        rows.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return rows;
}

// The value of a row "name value"; none for a row of another name.
std::optional<std::string_view> valueOf(std::string_view row, std::string_view name) {
    if (row.size() <= name.size() || row.substr(0, name.size()) != name || row[name.size()] != ' ')
        return std::nullopt;
    return row.substr(name.size() + 1);
}

bool failWith(std::string* why, std::string reason) {
    *why = std::move(reason);
    return false;
}

// The first free name beside the file for a refused one: game.txt.refused,
// then game.txt.refused-2 and on; an earlier one is never replaced.
fs::path asideName(const fs::path& file) {
    for (int number = 1;; ++number) {
        fs::path aside = file;
        aside += number == 1 ? ".refused" : ".refused-" + std::to_string(number);
        std::error_code unknown;  // a name that cannot be looked at: the rename says why
        if (!fs::exists(fs::symlink_status(aside, unknown)) || number > 1000) return aside;
    }
}

}  // namespace

std::string keptGameText(const PlayedGame& game, const GameState& board) {
    std::string text(header);
    text += "\nseed " + std::to_string(game.seed());
    text += "\nmoves " + std::to_string(game.line().size());
    text += "\nscore " + std::to_string(board.score);
    text += "\nline " + game.line() + "\n";
    return text;
}

std::optional<KeptLine> parseKeptGame(std::string_view text, std::string* why) {
    const std::vector<std::string_view> rows = rowsOf(text);
    if (rows.empty() || rows[0] != header) {
        failWith(why, "not a game this version of tavrel kept");
        return std::nullopt;
    }
    if (rows.size() != 5) {
        failWith(why, "not 5 rows");
        return std::nullopt;
    }
    const auto seedText = valueOf(rows[1], "seed");
    const auto movesText = valueOf(rows[2], "moves");
    const auto scoreText = valueOf(rows[3], "score");
    // An empty line is "line" alone.
    const std::optional<std::string_view> line =
        rows[4] == "line" ? std::optional(std::string_view()) : valueOf(rows[4], "line");
    std::optional<std::uint32_t> seed;
    if (seedText && writtenNumber<std::uint32_t>(*seedText)) seed = rnd::parseSeed(*seedText);
    const auto moves = movesText ? writtenNumber<std::uint64_t>(*movesText) : std::nullopt;
    const auto score = scoreText ? writtenNumber<std::int64_t>(*scoreText) : std::nullopt;
    if (!seed || !moves || !score || !line) {
        failWith(why, "a row is not seed, moves, score and line as written");
        return std::nullopt;
    }
    if (*moves != line->size()) {
        failWith(why, "its line holds " + std::to_string(line->size()) + " moves, not " +
                          std::string(*movesText));
        return std::nullopt;
    }
    for (std::size_t at = 0; at < line->size(); ++at) {
        if (!isLineCommand((*line)[at])) {
            failWith(why, "move " + std::to_string(at + 1) + " is " +
                              files::quotedShort(line->substr(at, 1)) + ", no move");
            return std::nullopt;
        }
    }
    // The game keeps only what took effect: a line that does not is no line it kept.
    const std::string effective = effectiveLine(*seed, *line);
    if (effective != *line) {
        std::size_t at = 0;
        while (at < effective.size() && effective[at] == (*line)[at]) ++at;
        failWith(why, "move " + std::to_string(at + 1) + " of its line does not take effect");
        return std::nullopt;
    }
    const std::uint32_t seedValue = *seed;
    SeededGame replay(seedValue);
    for (char command : *line) replay.run(command);
    if (replay.state().score != *score) {
        failWith(why, "its moves score " + std::to_string(replay.state().score) + ", not " +
                          std::string(*scoreText));
        return std::nullopt;
    }
    return KeptLine{seedValue, std::string(*line)};
}

KeptGame::KeptGame(std::optional<fs::path> folder) {
    if (!folder) return;
    file_ = *folder / keptGameFileName;
    const std::string path = files::utf8Of(*file_);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(*file_, error))) return;  // none kept yet
    std::string text;
    std::string why;
    if (files::readRegularFile(path, keptGameSizeLimit, &text, &why)) {
        offer_ = parseKeptGame(text, &why);
        if (offer_) return;
    }
    const fs::path aside = asideName(*file_);
    std::string failure;
    if (files::renameOver(path, files::utf8Of(aside), &failure)) {
        files::storeWrites();
        refusal_ = "the kept game " + path + " cannot be continued (" + why + "); it is now " +
                   files::utf8Of(aside);
    } else {
        // Left where it is, it must not be written over: this run keeps nothing.
        refusal_ = "the kept game " + path + " cannot be continued (" + why + ") nor set aside (" +
                   failure + "); this game is not kept";
        file_.reset();
    }
    tellOnStandardError(refusal_);
}

void KeptGame::keep(const PlayedGame& game, const GameState& board) {
    if (!file_) return;
    offer_.reset();
    std::string failure;
    if (makeFolder(file_->parent_path(), &failure) &&
        files::replaceFile(files::utf8Of(*file_), keptGameText(game, board), &failure)) {
        files::storeWrites();
        failed_ = false;
        return;
    }
    // Once, until a change is kept again: not in every frame of a long game.
    if (!failed_)
        tellOnStandardError("cannot keep the game in progress in " + files::utf8Of(*file_) + " (" +
                            failure + ")");
    failed_ = true;
}
