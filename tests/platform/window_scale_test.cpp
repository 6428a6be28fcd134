// The window's integer scaling: the factor `auto` picks for a display, and
// where the canvas sits in a window of any size.
#include "platform/sdl/window_scale.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Placement;

TEST(ScaleForDisplay, PicksTheLargestFactorWithinTwoThirdsOfTheUsableHeight) {
    struct Row {
        const char* display;
        int usableHeight;
        int expected;
    };
    const Row rows[] = {
        {"1024x768, the tests' Xvfb screen", 768, 1},
        {"1080p under a 40-pixel panel", 1040, 1},
        {"1080p, whole", 1080, 1},
        {"1440p under a panel", 1400, 2},
        {"exactly 2 x 450 at two thirds", 1350, 2},
        {"one pixel short of that", 1349, 1},
        {"4K", 2160, 3},
        {"8K", 4320, 6},
        {"a tall wall of screens stops at the largest factor", 20000, 8},
        {"a tiny screen still gets 1", 300, 1},
        {"no usable height reported", 0, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(platform::scaleForDisplay(450, row.usableHeight, 8), row.expected) << row.display;
    }
}

TEST(PlaceInWindow, LargestWholeFactorThatFitsCentredOnTheRest) {
    struct Row {
        const char* window;
        int width, height;
        Placement expected;
    };
    const Row rows[] = {
        {"exactly the canvas", 300, 450, {0, 0, 300, 450, 1}},
        {"exactly twice", 600, 900, {0, 0, 600, 900, 2}},
        {"wider than twice: bars left and right", 700, 900, {50, 0, 600, 900, 2}},
        {"one pixel short of twice", 600, 899, {150, 224, 300, 450, 1}},
        {"the height decides", 2000, 1000, {700, 50, 600, 900, 2}},
        {"the width decides", 650, 5000, {25, 2050, 600, 900, 2}},
        {"1024x768 fullscreen", 1024, 768, {362, 159, 300, 450, 1}},
        {"4K fullscreen", 3840, 2160, {1320, 180, 1200, 1800, 4}},
        {"odd leftovers round the picture up-left", 301, 451, {0, 0, 300, 450, 1}},
        {"smaller than the canvas: factor 1 from the corner", 200, 100, {0, 0, 300, 450, 1}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(platform::placeInWindow(300, 450, row.width, row.height), row.expected)
            << row.window;
    }
}

}  // namespace
