// Lines of play given as text, kept to their moves and restarts.
#include "app/lines/move_line.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "app/lines/written_number.hpp"
#include "game/rules/commands.hpp"
#include "platform/files/read_file.hpp"
#include "rnd/rnd.hpp"

std::string lineCommandsOf(std::string_view text) {
    std::string line;
    std::copy_if(text.begin(), text.end(), std::back_inserter(line), isLineCommand);
    return line;
}

// The stream's pieces are filtered as they arrive, so kept grows only by commands. *line is set
// only after the whole read succeeds, so a failed read leaves it unchanged.
bool readMoveLine(int descriptor, std::string* line, std::string* failure) {
    std::string kept;
    if (!files::readStream(
            descriptor, moveLineInputLimit,
            [&kept](std::string_view piece) {
                kept += lineCommandsOf(piece);
                return true;
            },
            failure))
        return false;
    *line = std::move(kept);
    return true;
}

std::optional<SolvedLine> solvedLineOf(std::string_view line) {
    std::array<std::string_view, 5> fields;
    // Takes four fields that each end at a TAB, then a last field that must hold no TAB. Too few
    // or too many TABs return none; for "1\t0\t5\t0\t" the last field is empty.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t tab = line.find('\t');
        const bool last = i + 1 == fields.size();
        // The last field runs to the end of the line; any other ends at a TAB.
        if (last != (tab == std::string_view::npos)) return std::nullopt;
        fields[i] = line.substr(0, tab);
        if (!last) line.remove_prefix(tab + 1);
    }
    const auto [seedText, wonText, scoreText, movesText, moves] = fields;
    // rnd::parseSeed refuses the one seed that stands for "unpredictable".
    const auto seed =
        writtenNumber<std::uint32_t>(seedText) ? rnd::parseSeed(seedText) : std::nullopt;
    const bool won = wonText == "1";
    const auto count = writtenNumber<std::uint64_t>(movesText);
    const auto score = writtenNumber<std::int64_t>(scoreText);
    // WON must be exactly "1" or "0", the written count must equal the length of the moves, and a
    // line that was not won must carry no moves.
    if (!seed || (!won && wonText != "0") || !score || !count || *count != moves.size() ||
        (!won && !moves.empty()) ||
        !std::all_of(moves.begin(), moves.end(), [](char c) { return moveOf(c).has_value(); }))
        return std::nullopt;
    // moves still views the caller's text, so the result is valid only while that text lives.
    return SolvedLine{*seed, won, *score, moves};
}

std::string solvedLineText(const SolvedLine& line) {
    // The count is taken from moves.size(), so solvedLineOf's count check always accepts what this
    // writes.
    return std::to_string(line.seed) + '\t' + (line.won ? '1' : '0') + '\t' +
           std::to_string(line.score) + '\t' + std::to_string(line.moves.size()) + '\t' +
           std::string(line.moves);
}
