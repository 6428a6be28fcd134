// Integer scaling arithmetic of the SDL window.
#include "platform/sdl/window_scale.hpp"

#include <algorithm>

namespace platform {

int scaleForDisplay(int canvasHeight, int usableDisplayHeight, int largest) {
    if (canvasHeight <= 0) return 1;
    // canvasHeight * N <= 2/3 * usable, kept in integers.
    const long long fitting = 2LL * std::max(usableDisplayHeight, 0) / (3LL * canvasHeight);
    return static_cast<int>(std::clamp<long long>(fitting, 1, std::max(largest, 1)));
}

Placement placeInWindow(int canvasWidth, int canvasHeight, int windowWidth, int windowHeight) {
    Placement placement;
    if (canvasWidth > 0 && canvasHeight > 0) {
        placement.scale =
            std::max(1, std::min(windowWidth / canvasWidth, windowHeight / canvasHeight));
    }
    placement.width = canvasWidth * placement.scale;
    placement.height = canvasHeight * placement.scale;
    placement.x = std::max(0, (windowWidth - placement.width) / 2);
    placement.y = std::max(0, (windowHeight - placement.height) / 2);
    return placement;
}

}  // namespace platform
