// Where the canvas goes in a window of any size, and how large the window may
// be: whole-number factors only, so every canvas pixel stays a sharp square.
// Plain arithmetic, no SDL.
#pragma once

namespace platform {

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

// The part of the window that shows the canvas, `scale` times its size.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int scale = 1;

    bool operator==(const Placement&) const = default;
};

// The factor `auto` picks: the largest whose window, with the window manager's
// frame around it, takes at most nine tenths of the usable height (the rest is
// air around it) and fits the usable width. At least 1, at most `largest`.
int autoScale(Size canvas, Size usable, Size frame, int largest);

// The largest factor up to `asked` whose window, frame included, fits the
// usable area; at least 1, as a tiny screen still needs a window.
int fittingScale(Size canvas, Size usable, Size frame, int asked);

// The largest inside a window may take: enough for the largest factor or to
// cover the largest display, whichever is more. Anything beyond shows only
// black, and costs memory by the window's area.
Size largestWindow(Size canvas, int largestScale, Size largestDisplay);

// The largest factor at which the canvas fits the window, centred. A window
// smaller than the canvas still gets factor 1, from its top left corner.
Placement placeInWindow(int canvasWidth, int canvasHeight, int windowWidth, int windowHeight);

}  // namespace platform
