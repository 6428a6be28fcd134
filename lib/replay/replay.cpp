// The replay steps behind tavrel-replay; no second copy of the rules lives here.
#include "lib/replay/replay.hpp"

#include <array>

namespace replay {

void applyCommands(SeededGame& game, std::string_view commands) {
    // Each character goes to game.run in order and nothing is checked here; an empty string leaves
    // the game as it was.
    for (char command : commands) game.run(command);
}

std::string describe(const SeededGame& seeded) {
    const GameState& game = seeded.state();
    std::string text;
    auto field = [&text](const char* name, auto value) {
        text += name;
        text += ' ';
        text += std::to_string(value);
        text += '\n';
    };
    auto tiles = [&text](const char* name, auto first, auto last) {
        text += name;
        for (auto tile = first; tile != last; ++tile) text += ' ' + std::to_string(*tile);
        text += '\n';
    };
    field("seed", seeded.seed());
    field("score", game.score);
    field("played", int{game.played});
    field("cleared", int{game.cleared});
    // Only the first stackCount entries are printed, so slots above the stack top never show.
    tiles("stack", game.stack.begin(), game.stack.begin() + game.stackCount);
    tiles("registers", game.registers.begin(), game.registers.end());
    // Rebuilt through comingTile, so the list starts at the next tile to come; head is printed
    // separately so the raw position stays visible.
    std::array<Tile, GameState::streamLength> feedingOrder;
    for (int i = 0; i < GameState::streamLength; ++i) {
        feedingOrder[i] = game.comingTile(i);
    }
    tiles("stream", feedingOrder.begin(), feedingOrder.end());
    field("head", game.streamHead);
    return text;
}

}  // namespace replay
