// Draws a hint over the board: one line of text in the free area right of the
// stack and marks beside the cells the move takes a tile from and puts it to;
// in its place, the word that a game is stuck.
#pragma once

#include <optional>
#include <string>

class Tavrel;

namespace view {

// The hint's marks: arrows of two characters, some 14 pixels long, so at
// least 12 CSS pixels on a phone, where the board is shown at its own size.
inline constexpr const char* arrowRight = "->";
inline constexpr const char* arrowLeft = "<-";

// No move: the search found no win from this position.
std::string hintText(std::optional<char> move);

// The same for a player of the pointer: the move's gesture ("Hint: stack to
// reg 0"), not its key.
std::string gestureHintText(const Tavrel& game, std::optional<char> move);

// Draws only; never changes the game. With no win found, the ways on too.
void drawHint(const Tavrel& game, std::optional<char> move, bool byPointer);

// Where the hint stands: the game can never go on, and the ways on from it.
void drawStuck();

}  // namespace view
