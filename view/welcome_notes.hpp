// What the welcome block adds for the player under the key map's notice: the
// player's own key map, and a settings file the game could not use.
#pragma once

#include <string>

namespace view {

// Draws only the texts given; an empty one leaves its lines blank.
void drawWelcomeNotes(const std::string& ownKeyMap, const std::string& settingsProblem);

}  // namespace view
