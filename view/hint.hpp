// Draws a hint over the board: one line of text in the free area right of the
// stack and marks beside the cells the move takes a tile from and puts it to.
#pragma once

#include <optional>
#include <string>

class Tavrel;

namespace view {

// No move: the search found no win from this position.
std::string hintText(std::optional<char> move);

// Draws only; never changes the game.
void drawHint(const Tavrel& game, std::optional<char> move);

}  // namespace view
