// What the welcome block adds for the player in the rows it leaves free: the
// goal, the moves with their keys, the player's own key map, and a settings
// file's line the game could not use.
#pragma once

#include <string>

namespace view {

// Draws only the texts given; an empty one leaves its lines blank. A hint in
// its row takes the place of the last line of moves.
void drawWelcomeNotes(const std::string& ownKeyMap, const std::string& settingsProblem,
                      bool hintInItsRow);

}  // namespace view
