// What the game says of a picture that loaded but is smaller than what it is
// drawn to cover: it is drawn as it is, and the player hears why the board or
// the page looks wrong. Asks the back end for the size; never draws.
#pragma once

#include <string>
#include <vector>

#include "app/dx/dx.hpp"

namespace view {

// Adds a line to `problems` when the picture behind `handle` is narrower or
// lower than width by height; a back end that knows no size says nothing.
inline void noteUndersized(const std::string& path, int handle, int width, int height,
                           const std::string& covered, std::vector<std::string>& problems) {
    int seenWidth = 0, seenHeight = 0;
    if (dx_GetGraphSize(handle, &seenWidth, &seenHeight) != 0) return;
    if (seenWidth >= width && seenHeight >= height) return;
    problems.push_back(path + ": " + std::to_string(seenWidth) + "x" + std::to_string(seenHeight) +
                       " pixels, smaller than the " + std::to_string(width) + "x" +
                       std::to_string(height) + " of " + covered + "; drawn as it is");
}

}  // namespace view
