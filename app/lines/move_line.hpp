// Lines of play given as text: on the command line, on standard input, in
// tavrel-solve's files. Only moves and restarts count; every other character
// is passed over, as the frame loop passes over what it does not know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A game is some 4,000 moves; restarts make a line longer, never this long.
inline constexpr std::size_t moveLineInputLimit = std::size_t{16} << 20;

// The moves and restarts of the text, in order.
std::string lineCommandsOf(std::string_view text);

// Reads a line of play from an open descriptor (standard input) a piece at a
// time, keeping only its moves and restarts, so junk costs no memory. False
// with the reason in *failure when a read fails or more than
// moveLineInputLimit bytes come.
bool readMoveLine(int descriptor, std::string* line, std::string* failure);

// One line of a tavrel-solve file: the seed, whether it was won, the score
// reached and the moves that win it (none when not won).
struct SolvedLine {
    std::uint32_t seed = 0;
    bool won = false;
    std::int64_t score = 0;
    std::string_view moves;
};

// A line as tavrel-solve writes it, without its line end: SEED, WON, SCORE,
// MOVES and LINE apart by single TABs; the numbers as it writes them (digits
// only, no leading zero); WON 0 or 1; LINE of move characters only, MOVES
// long, and empty unless WON is 1 (a won line may be empty too: the position
// it starts from was won already). None for any other line: a file that holds
// one is no file of tavrel-solve's. Whether its moves do what it claims is the
// reader's to check.
std::optional<SolvedLine> solvedLineOf(std::string_view line);

// The line as tavrel-solve writes it, without its line end: what solvedLineOf reads.
std::string solvedLineText(const SolvedLine& line);
