// Push detection over a scripted run of keyboard snapshots.
#include "input/keyobs/keyobs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_keyboard.hpp"

namespace {

using testsupport::FakeKeyboard;

// One key over a run of frames: '#' held during that frame's snapshot, '.' up;
// in `pushed`, '+' where isPushed must be true after that frame's update.
struct Track {
    int keyCode;
    std::string held;
    std::string pushed;
};

struct Scenario {
    const char* name;
    std::vector<Track> tracks;
};

const Scenario scenarios[] = {
    {"worked sequence: up up down down down up up", {{76, "..###..", "..+...."}}},
    {"held since start is never a push", {{57, "######", "......"}}},
    {"held since start, let go, pushed again", {{57, "##.#", "...+"}}},
    {"released and pressed between snapshots is one push", {{30, ".####", ".+..."}}},
    {"taps one frame apart each push", {{30, ".#.#.#", ".+.+.+"}}},
    {"lowest and highest key codes", {{0, ".#", ".+"}, {255, "..#", "..+"}}},
    {"keys are counted apart",
     {{79, ".####.#", ".+....+"}, {80, "..#.#..", "..+.+.."}, {81, "#######", "......."}}},
};

TEST(Keyobs, ReportsAPushOnlyInTheFrameAKeyIsFirstSeenDown) {
    FakeKeyboard keyboard;
    // One process runs every scenario, so each also checks that the reset
    // puts back the start state (every key taken as down).
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Keyobs::resetModuleState();
        std::size_t frames = scenario.tracks.front().held.size();
        for (std::size_t frame = 0; frame < frames; ++frame) {
            keyboard.down.fill(0);
            for (const Track& track : scenario.tracks)
                keyboard.down[track.keyCode] = track.held[frame] == '#' ? 1 : 0;
            Keyobs::update();
            for (const Track& track : scenario.tracks) {
                bool expected = track.pushed[frame] == '+';
                // Asked twice: the question has no side effect.
                EXPECT_EQ(Keyobs::isPushed(track.keyCode), expected)
                    << "key " << track.keyCode << ", frame " << frame + 1;
                EXPECT_EQ(Keyobs::isPushed(track.keyCode), expected)
                    << "key " << track.keyCode << ", frame " << frame + 1 << ", asked again";
            }
        }
    }
}

// Each thread has an observer of its own, so a new thread shows the state a
// program starts with, untouched by any reset.
TEST(Keyobs, AtStartEveryKeyCountsAsAlreadyDown) {
    FakeKeyboard keyboard;
    std::vector<bool> pushed;
    std::thread fresh([&] {
        keyboard.down[57] = 1;
        Keyobs::update();
        for (int keyCode = 0; keyCode < 256; ++keyCode) pushed.push_back(Keyobs::isPushed(keyCode));
        keyboard.down[28] = 1;
        Keyobs::update();
        pushed.push_back(Keyobs::isPushed(57));
        pushed.push_back(Keyobs::isPushed(28));
    });
    fresh.join();
    ASSERT_EQ(pushed.size(), 258u);
    for (int keyCode = 0; keyCode < 256; ++keyCode) EXPECT_FALSE(pushed[keyCode]) << keyCode;
    EXPECT_FALSE(pushed[256]) << "a key held since start";
    EXPECT_TRUE(pushed[257]) << "a key first seen up";
}

TEST(Keyobs, AnyNonZeroByteCountsAsDown) {
    FakeKeyboard keyboard;
    Keyobs::resetModuleState();
    Keyobs::update();
    for (char held : {'\x01', '\x80', '\xFF'}) {
        keyboard.down.fill(0);
        Keyobs::update();
        keyboard.down[42] = held;
        Keyobs::update();
        EXPECT_TRUE(Keyobs::isPushed(42)) << "byte " << int(static_cast<unsigned char>(held));
    }
}

TEST(Keyobs, KeyCodesOutsideTheKeyboardAreNeverPushed) {
    FakeKeyboard keyboard;
    Keyobs::resetModuleState();
    Keyobs::update();
    keyboard.down.fill(1);
    Keyobs::update();
    ASSERT_TRUE(Keyobs::isPushed(0));
    ASSERT_TRUE(Keyobs::isPushed(255));
    for (int keyCode : {-1, 256, -256, 1 << 20}) EXPECT_FALSE(Keyobs::isPushed(keyCode)) << keyCode;
}

}  // namespace
