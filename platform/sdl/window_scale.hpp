// Where the canvas goes in a window of any size: whole-number factors only, so
// every canvas pixel stays a sharp square. Plain arithmetic, no SDL.
#pragma once

namespace platform {

// The part of the window that shows the canvas, `scale` times its size.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int scale = 1;

    bool operator==(const Placement&) const = default;
};

// The factor that `auto` picks: the largest at which the window is at most two
// thirds of the usable display height, at least 1 and at most `largest`.
int scaleForDisplay(int canvasHeight, int usableDisplayHeight, int largest);

// The largest factor at which the canvas fits the window, centred. A window
// smaller than the canvas still gets factor 1, from its top left corner.
Placement placeInWindow(int canvasWidth, int canvasHeight, int windowWidth, int windowHeight);

}  // namespace platform
