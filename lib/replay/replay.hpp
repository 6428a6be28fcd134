// Replays a shared game from its seed and command characters on the game's own
// rules, and describes the final state as tavrel-replay prints it. Needs no
// game files: the rules run on a plain value with the seed's own rolls.
#pragma once

#include <string>
#include <string_view>

#include "game/rules/rules.hpp"

namespace replay {

// The commands a line may hold (the moves and the restart) act as in the frame
// loop; every other character, screens, quit and hints among them, does nothing.
void applyCommands(SeededGame& game, std::string_view commands);

// seed, score, played, cleared, stack (bottom first), registers, stream (from
// the head), head: one field a line.
std::string describe(const SeededGame& game);

}  // namespace replay
