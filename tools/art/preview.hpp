// Proof sheets for the artwork: the pictures placed on a mock board of a game
// under way, as the game would draw them, so each page can be judged by eye.
#pragma once

#include "tools/art/board_art.hpp"
#include "tools/art/tutorial_art.hpp"

#include <string>
#include <vector>

namespace art {

// Writes board.png, board-full.png and one page-NN-NAME.png per tutorial page into `folder`.
void writePreviews(FontShelf& fonts, const std::vector<TutorialPage>& pages,
                   const std::string& folder);

}  // namespace art
