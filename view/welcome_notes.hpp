// What the welcome block adds for the player: under the key map's notice the
// player's own key map and a settings file the game could not use; under the
// tutorial's line the last run's game to continue, or that it was refused.
#pragma once

#include <cstdint>
#include <string>

namespace view {

// Draws only the texts given; an empty one leaves its lines blank.
void drawWelcomeNotes(const std::string& ownKeyMap, const std::string& settingsProblem);

// "[C] Continue [SEED]", the seed written as the status line writes it.
void drawContinueOffer(std::uint32_t seed);
// The last run's game could not be continued (standard error says why).
void drawKeptGameRefused();

}  // namespace view
