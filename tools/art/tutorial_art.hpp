// The eleven tutorial pages: transparent 300x450 overlays with explanation
// panels, frames and arrows that point at the board beneath.
#pragma once

#include "tools/art/board_art.hpp"

#include <string>
#include <vector>

namespace art {

struct TutorialPage {
    std::string fileName;  // under data/Tutorial/
    Image image;
};

// In the order the tutorial shows them.
std::vector<TutorialPage> tutorialPages(FontShelf& fonts);

}  // namespace art
