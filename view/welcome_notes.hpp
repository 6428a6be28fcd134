// What the welcome block adds for the player in the rows it leaves free: the
// goal, the moves with their keys, the player's own key map, and a settings
// file's line the game could not use; under its quit line the keys of undo
// and redo, and the last run's game to continue, or that it was refused.
#pragma once

#include <cstdint>
#include <string>

namespace view {

// Draws only the texts given; an empty one leaves its lines blank. A hint in
// its row takes the place of the last line of moves.
void drawWelcomeNotes(const std::string& ownKeyMap, const std::string& settingsProblem,
                      bool hintInItsRow);

void drawUndoKeys();
// The statistics' key, in the row under the continue offer.
void drawStatisticsKey();
// "[C] Continue [SEED]", the seed written as the status line writes it.
void drawContinueOffer(std::uint32_t seed);
// The last run's game could not be continued (standard error says why).
void drawKeptGameRefused();

}  // namespace view
