// Replays a shared game from its seed and command characters on the game's own
// operations, and describes the final state as tavrel-replay prints it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Tavrel;

namespace replay {

// The game object as tavrel-replay plays it: built in the working folder (it
// reads config/keymap.txt there) on a back end with no window. The moves draw
// nothing, so the back end is gone again once the game stands.
std::unique_ptr<Tavrel> makeGame();

// Leaves the game as entering the seed and then restarting would.
void startFrom(Tavrel& game, std::uint32_t seed);

// The commands a line may hold (the moves and the restart) act as in the frame
// loop; every other character, screens, quit and hints among them, does nothing.
void applyCommands(Tavrel& game, std::string_view commands);

// seed, score, played, cleared, stack (bottom first), registers, stream (from
// the head), head: one field a line.
std::string describe(const Tavrel& game);

}  // namespace replay
