// Integer scaling arithmetic of the SDL window.
#include "platform/sdl/window_scale.hpp"

#include <algorithm>

namespace platform {

namespace {

// The largest factor whose window and frame fit within width by height.
long long factorWithin(Size canvas, long long width, long long height, Size frame) {
    if (canvas.width <= 0 || canvas.height <= 0) return 1;
    // Integer division floors each ratio; a negative frame counts as none, and a frame wider than
    // the area gives a factor below 1, which the clamp raises.
    return std::min((width - std::max(frame.width, 0)) / canvas.width,
                    (height - std::max(frame.height, 0)) / canvas.height);
}

int clampedFactor(long long factor, int largest) {
    // Clamps to 1 through largest, a largest below 1 being read as 1.
    return static_cast<int>(std::clamp<long long>(factor, 1, std::max(largest, 1)));
}

}  // namespace

int autoScale(Size canvas, Size usable, Size frame, int largest) {
    // Nine tenths of the height, kept in integers.
    const long long height = 9LL * std::max(usable.height, 0) / 10;
    // With canvas 300x450, usable 1920x1080 and no frame: 972/450 is 2 and 1920/300 is 6, so 2.
    return clampedFactor(factorWithin(canvas, usable.width, height, frame), largest);
}

int fittingScale(Size canvas, Size usable, Size frame, int asked) {
    return clampedFactor(factorWithin(canvas, usable.width, usable.height, frame), asked);
}

Size largestWindow(Size canvas, int largestScale, Size largestDisplay) {
    return Size{std::max(canvas.width * largestScale, largestDisplay.width),
                std::max(canvas.height * largestScale, largestDisplay.height)};
}

Placement placeInWindow(int canvasWidth, int canvasHeight, int windowWidth, int windowHeight) {
    Placement placement;
    if (canvasWidth > 0 && canvasHeight > 0) {
        // A window smaller than the canvas gives a ratio of 0, raised to 1.
        placement.scale =
            std::max(1, std::min(windowWidth / canvasWidth, windowHeight / canvasHeight));
    }
    placement.width = canvasWidth * placement.scale;
    placement.height = canvasHeight * placement.scale;
    // When the canvas outgrows the window, the offset is clamped to 0 rather than going negative,
    // keeping the top left corner visible.
    placement.x = std::max(0, (windowWidth - placement.width) / 2);
    placement.y = std::max(0, (windowHeight - placement.height) / 2);
    return placement;
}

}  // namespace platform
