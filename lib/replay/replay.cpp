// The replay steps behind tavrel-replay; no second copy of the rules lives here.
#include "lib/replay/replay.hpp"

#include <array>

#include "app/entry.hpp"
#include "game/tavrel.hpp"
#include "platform/null/null_backend.hpp"
#include "rnd/rnd.hpp"

namespace replay {

std::unique_ptr<Tavrel> makeGame() {
    platform::NullBackend backend;
    platform::ScopedBackend headless(backend);
    return std::make_unique<Tavrel>();
}

void startFrom(Tavrel& game, std::uint32_t seed) { startGameOf(game, seed); }

void applyCommands(Tavrel& game, std::string_view commands) {
    for (char command : commands) {
        if (isLineCommand(command)) runCommand(game, command);
    }
}

std::string describe(const Tavrel& game) {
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
    field("seed", rnd::getSeed());
    field("score", game.score);
    field("played", int{game.played});
    field("cleared", int{game.cleared});
    tiles("stack", game.stack.begin(), game.stack.begin() + game.stackCount);
    tiles("registers", game.registers.begin(), game.registers.end());
    std::array<Tile, Tavrel::streamLength> feedingOrder;
    for (int i = 0; i < Tavrel::streamLength; ++i) {
        feedingOrder[i] = game.stream[(game.streamHead + i) % Tavrel::streamLength];
    }
    tiles("stream", feedingOrder.begin(), feedingOrder.end());
    field("head", game.streamHead);
    return text;
}

}  // namespace replay
