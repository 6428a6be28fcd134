// The game in progress, kept in the player's data folder after every change
// that takes effect, so that the next start can offer to continue it. The file
// is rewritten whole each time (files::replaceFile): a crash or a kill at any
// moment leaves the game as it was before the change or after it.
//
//   tavrel game 1
//   seed 4321
//   moves 3
//   score 4
//   line 222
//
// The line is every move and restart that took effect since the seed was
// set; moves counts its characters and score is the board's, so an edited or
// damaged file does not replay to them and is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/played_game.hpp"

struct KeptLine {
    std::uint32_t seed = 0;
    std::string line;
    std::size_t moves() const { return line.size(); }
};

inline constexpr const char* keptGameFileName = "game.txt";

// The file's text for the game in play.
std::string keptGameText(const PlayedGame& game, const GameState& board);

// The kept game of the text, checked by replaying it; none with the reason in
// *why when it is no kept game or does not replay to what it says.
std::optional<KeptLine> parseKeptGame(std::string_view text, std::string* why);

class KeptGame {
public:
    // Reads the game the last run kept in the folder, if any; one that cannot
    // be used is set aside (renamed, never deleted) and refused. No folder:
    // nothing is read or kept.
    explicit KeptGame(std::optional<std::filesystem::path> folder);

    // The last run's game while it may still be continued: until this run's
    // first change is kept in its place.
    const std::optional<KeptLine>& offer() const { return offer_; }
    // Why the last run's game was refused and where it was set aside, said
    // once; empty when nothing was refused.
    const std::string& refusal() const { return refusal_; }

    // Keeps the game in play in place of what was kept. What cannot be kept is
    // said once on standard error; the game goes on.
    void keep(const PlayedGame& game, const GameState& board);

private:
    std::optional<std::filesystem::path> file_;
    std::optional<KeptLine> offer_;
    std::string refusal_;
    bool failed_ = false;  // told already; tried again with each change
};
