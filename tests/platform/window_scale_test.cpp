// The window's integer scaling: the factor `auto` picks for a display, how far
// a factor asked for is kept, how large a window may grow, and where the canvas
// sits in a window of any size.
#include "platform/sdl/window_scale.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Placement;

// The game's canvas, and a frame size for windows without decorations.
constexpr platform::Size canvas{300, 450};
constexpr platform::Size noFrame{0, 0};
// Openbox's: a title bar and thin borders.
constexpr platform::Size openboxFrame{10, 29};

// The factor k is the largest up to the given maximum, here 8, for which k * 450 plus the frame
// height fits nine tenths of the usable height, and which the width also allows; it is never below
// 1. On 4K: 0.9 * 2160 = 1944, 4 * 450 + 29 = 1829 fits, and 5 * 450 + 29 = 2279 does not, so 4.
// At 1030 tall: 929 exceeds 927, so 1.
TEST(AutoScale, TakesTheLargestFactorWhoseFramedWindowFitsNineTenthsOfTheHeight) {
    struct Row {
        const char* display;
        platform::Size usable;
        platform::Size frame;
        int expected;
    };
    const Row rows[] = {
        {"1024x768, the tests' Xvfb screen", {1024, 768}, noFrame, 1},
        {"1366x768, the smallest common laptop", {1366, 768}, openboxFrame, 1},
        {"1080p under a 40-pixel panel", {1920, 1040}, openboxFrame, 2},
        {"1080p, whole", {1920, 1080}, openboxFrame, 2},
        {"the frame tips it: 900 + 29 is more than nine tenths of 1030",
         {1920, 1030},
         openboxFrame,
         1},
        {"exactly 2 x 450 at nine tenths, no frame", {1920, 1000}, noFrame, 2},
        {"one pixel short of that", {1920, 999}, noFrame, 1},
        {"1440p under a panel", {2560, 1400}, openboxFrame, 2},
        {"4K", {3840, 2160}, openboxFrame, 4},
        {"a narrow portrait screen: the width decides", {700, 4000}, openboxFrame, 2},
        {"8K", {7680, 4320}, openboxFrame, 8},
        {"a tall wall of screens stops at the largest factor", {20000, 20000}, noFrame, 8},
        {"a tiny screen still gets 1", {320, 300}, noFrame, 1},
        {"no usable area reported", {0, 0}, noFrame, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(platform::autoScale(canvas, row.usable, row.frame, 8), row.expected)
            << row.display;
    }
}

// Starts from the factor asked for and lowers it until the framed window fits the whole usable
// area; it never raises it. 3 on 1080p: 1350 + 29 is more than 1080, 900 + 29 = 929 fits, so 2. On
// a height of 920 that 929 no longer fits, so 1.
TEST(FittingScale, KeepsTheFactorAskedForUnlessItsWindowOverflowsTheUsableArea) {
    struct Row {
        const char* what;
        int asked;
        platform::Size usable;
        platform::Size frame;
        int expected;
    };
    const Row rows[] = {
        {"8 on 4K: 3600 rows do not fit 2160", 8, {3840, 2160}, openboxFrame, 4},
        {"4 on 4K fits whole, without the air auto leaves", 4, {3840, 2160}, openboxFrame, 4},
        {"2 on 1080p", 2, {1920, 1080}, openboxFrame, 2},
        {"3 on 1080p", 3, {1920, 1080}, openboxFrame, 2},
        {"the frame tips it", 2, {1920, 920}, openboxFrame, 1},
        {"2 on 1366x768", 2, {1366, 768}, openboxFrame, 1},
        {"too narrow for 2", 2, {599, 4000}, noFrame, 1},
        {"a screen smaller than the canvas still gets 1", 3, {200, 200}, noFrame, 1},
        {"a small factor stays as it is", 1, {3840, 2160}, openboxFrame, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(platform::fittingScale(canvas, row.usable, row.frame, row.asked), row.expected)
            << row.what;
    }
}

// Each side is the larger of canvas times the factor and the display side: on 4K, max(2400, 3840)
// and max(3600, 2160) give 3840 by 3600. An unreported display leaves just the canvas at factor 8.
TEST(LargestWindow, CoversTheLargestFactorAndTheLargestDisplayAndNoMore) {
    // 2400x3600 at factor 8; a fullscreen window covers a whole display.
    EXPECT_EQ(platform::largestWindow(canvas, 8, {1366, 768}), (platform::Size{2400, 3600}));
    EXPECT_EQ(platform::largestWindow(canvas, 8, {3840, 2160}), (platform::Size{3840, 3600}));
    EXPECT_EQ(platform::largestWindow(canvas, 8, {7680, 4320}), (platform::Size{7680, 4320}));
    EXPECT_EQ(platform::largestWindow(canvas, 8, {0, 0}), (platform::Size{2400, 3600}));
}

// The factor is the smaller of width / 300 and height / 450, at least 1, and the scaled picture is
// centred with each leftover halved and rounded down. At 1024x768: factor 1, (1024 - 300) / 2 =
// 362 and (768 - 450) / 2 = 159. A 200x100 window still gets factor 1, at offset 0, not negative.
// Each Placement is x, y, width, height, factor.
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
