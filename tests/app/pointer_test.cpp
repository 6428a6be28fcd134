// The pointer as a player meets it: the real entry routine on the scripted
// back end, pointer lines in, frames out. Every gesture must leave the frame
// that the key of its move leaves, and one that no move leaves the board as
// it stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/demo_support.hpp"

namespace {

using testsupport::GameFolder;

// A key for every move, N for the seed, and F1 for the line that leads to
// the position a row starts from.
std::string keymapWithLine(const std::string& line) {
    std::string keymap = "KEY_N = N\nKEY_F1 = " + line + "\n";
    for (char digit = '1'; digit <= '9'; ++digit) {
        keymap += std::string("KEY_") + digit + " = " + digit + "\n";
    }
    return keymap;
}

// The drawing of the last frame: what a player sees when the script ends.
std::vector<std::string> lastFrameDrawn(const std::vector<std::string>& trace) {
    const auto frames = testsupport::framesOf(trace);
    if (frames.empty()) return {};
    std::vector<std::string> drawn;
    std::copy_if(frames.back().begin(), frames.back().end(), std::back_inserter(drawn),
                 [](const std::string& line) { return line.starts_with("Draw"); });
    return drawn;
}

// Seed 1 and the line, then the rest of the script; the last frame drawn.
std::vector<std::string> play(const std::string& line, const std::string& rest) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap(keymapWithLine(line));
    const auto run =
        testsupport::runDemoScript(folder, "-\nKEY_N\ninput 1\n-\nKEY_F1\n-\n" + rest + "-\n");
    EXPECT_EQ(run.status, 0) << run.err;
    return lastFrameDrawn(run.trace);
}

// Places on the board, in the game's pixels.
struct Spot {
    int x, y;
};
constexpr Spot nextTile{40, 20};
constexpr Spot lastTile{265, 20};  // the stream's far end: still the stream
// Beside the drawn tiles, still the stream's: its area is a band 40 pixels high.
constexpr Spot belowStream{150, 38};
constexpr Spot leftOfStream{3, 3};
constexpr Spot stack{40, 300};  // anywhere on the stack's case
constexpr Spot reg0{220, 310};
constexpr Spot reg1{220, 355};
constexpr Spot reg2{220, 400};
constexpr Spot offBoard{120, 150};

std::string at(Spot spot) { return std::to_string(spot.x) + " " + std::to_string(spot.y); }
std::string drag(Spot from, Spot to) {
    return "press " + at(from) + "\nmove 120 200\nmove " + at(to) + "\nrelease " + at(to) + "\n";
}
std::string tap(Spot spot) { return "press " + at(spot) + "\nrelease " + at(spot) + "\n"; }

struct GestureRow {
    const char* name;
    const char* line;       // from seed 1's start: stream 4 4 2 2 2 1 ...
    std::string gesture;    // pointer lines
    const char* sameAsKey;  // the key whose frame the gesture must leave; null: no move
};

TEST(PointerGestures, MakeTheMovesOfTheirKeys) {
    const GestureRow rows[] = {
        // feed: the stream's tile onto the stack
        {"drag stream to stack", "", drag(nextTile, stack), "KEY_2"},
        // a tap on the stream ends its gesture: the next tap picks the stack's top
        {"tap stream, tap stack, tap register 0", "", tap(nextTile) + tap(stack) + tap(reg0),
         "KEY_2\n-\nKEY_9"},
        {"tap stream twice: two feeds", "", tap(nextTile) + tap(nextTile), "KEY_2\n-\nKEY_2"},
        {"a tap on the stream alone", "", tap(lastTile), "KEY_2"},
        {"a tap below the stream's tiles", "", tap(belowStream), "KEY_2"},
        {"a tap left of the stream's case", "", tap(leftOfStream), "KEY_2"},
        {"drag from below the stream to the stack", "", drag(belowStream, stack), "KEY_2"},
        {"drag stream to a register", "", drag(nextTile, reg0), nullptr},
        // pop: the stack's top into a register (stack 4 4)
        {"drag stack to register 1", "22", drag(stack, reg1), "KEY_6"},
        {"tap stack, tap register 2", "22", tap(stack) + tap(reg2), "KEY_3"},
        {"tap stack, tap stack again: put down", "22", tap(stack) + tap(stack), nullptr},
        {"tap stack, tap off the board", "22", tap(stack) + tap(offBoard), nullptr},
        // push: a register's tile onto the stack (register 0 holds 4)
        {"drag register 0 to stack", "229", drag(reg0, stack), "KEY_7"},
        {"tap register 0, tap stack", "229", tap(reg0) + tap(stack), "KEY_7"},
        {"drag an empty register to stack", "229", drag(reg1, stack), nullptr},
        // merge: registers 4 4 0
        {"drag register 1 onto register 0", "2296", drag(reg1, reg0), "KEY_5"},
        {"tap register 0, tap register 1", "2296", tap(reg0) + tap(reg1), "KEY_5"},
        // registers 2 4 0: unequal tiles never merge
        {"drag unequal registers", "22296", drag(reg0, reg1), nullptr},
        {"tap unequal registers", "22296", tap(reg1) + tap(reg0), nullptr},
        // registers 2 2 2: the merge key takes 0 and 1; another pair is refused
        {"drag register 2 onto register 1", "22222963", drag(reg2, reg1), nullptr},
        {"tap register 2, tap register 0", "22222963", tap(reg2) + tap(reg0), nullptr},
        {"drag register 0 onto register 1", "22222963", drag(reg0, reg1), "KEY_5"},
    };
    // The board each line leaves, played once for all the rows that start there.
    std::map<std::string, std::vector<std::string>> boards;
    for (const GestureRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (!boards.contains(row.line)) boards[row.line] = play(row.line, "");
        const auto& before = boards[row.line];
        const auto byPointer = play(row.line, row.gesture);
        if (row.sameAsKey == nullptr) {
            EXPECT_EQ(byPointer, before) << "a gesture that makes no move changed the frame";
            continue;
        }
        const auto byKey = play(row.line, std::string(row.sameAsKey) + "\n");
        // Else the row would pass with a move that does nothing.
        ASSERT_NE(byKey, before) << row.sameAsKey << " makes no move from this position";
        EXPECT_EQ(byPointer, byKey);
    }
}

TEST(PointerGestures, MarkThePickedTileUntilItMoves) {
    const struct {
        const char* name;
        const char* line;
        Spot picked;
        std::vector<std::string> marks;
    } rows[] = {
        // the stack's top of two tiles, inside its cell's edges
        {"the stack's top",
         "22",
         stack,
         {"DrawString 13 396 \">\" 0xFFF060 0x000000",
          "DrawString 58 396 \"<\" 0xFFF060 0x000000"}},
        {"register 1",
         "2296",
         reg1,
         {"DrawString 163 346 \">\" 0xFFF060 0x000000",
          "DrawString 268 346 \"<\" 0xFFF060 0x000000"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto picked = play(row.line, tap(row.picked));
        const auto before = play(row.line, "");
        std::vector<std::string> added;
        std::copy_if(picked.begin(), picked.end(), std::back_inserter(added),
                     [&](const std::string& line) {
                         return std::find(before.begin(), before.end(), line) == before.end();
                     });
        EXPECT_EQ(added, row.marks);
        // A key's move puts the picked tile down: no mark after it.
        const auto afterKey = play(row.line, tap(row.picked) + "KEY_2\n");
        for (const std::string& mark : row.marks) {
            EXPECT_EQ(std::count(afterKey.begin(), afterKey.end(), mark), 0) << mark;
        }
    }
}

// A whole line of moves made by the pointer leaves the frame the keys leave.
TEST(PointerGestures, ALineByPointerEndsOnTheFrameOfTheKeys) {
    const std::string byPointer = tap(nextTile) + drag(nextTile, stack) + drag(stack, reg0) +
                                  tap(stack) + tap(reg1) + tap(reg1) + tap(reg0) +
                                  drag(reg0, stack);
    const std::string byKeys = "KEY_2\n-\nKEY_2\n-\nKEY_9\n-\nKEY_6\n-\nKEY_5\n-\nKEY_7\n";
    EXPECT_EQ(play("", byPointer), play("", byKeys));
}

}  // namespace

namespace {

// The pictures the tutorial shows, in the order it shows them, and whether
// the help was open in the frame drawn last.
std::vector<std::string> pagesShown(const std::vector<std::string>& trace) {
    std::vector<std::string> pages;
    for (const std::string& line : trace) {
        if (line.starts_with("DrawGraph 0 0 data/Tutorial/")) pages.push_back(line.substr(28));
        if (line.starts_with("DrawString 80 40 \"Tutorial\"")) pages.push_back("title");
    }
    return pages;
}

// On the help and the tutorial a tap on the left third does what B does (back
// a page, or close the help), anywhere else what Space does.
TEST(PointerGestures, OnTheTutorialATapOnTheLeftThirdGoesBack) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_T = T\nKEY_H = H\n");
    const Spot left{40, 200};
    const Spot right{200, 200};
    const auto run = testsupport::runDemoScript(
        folder, "-\nKEY_T\n-\n" + tap(left) + tap(right) + tap(right) + tap(left) + tap(left) +
                    tap(right) + "KEY_ESCAPE\n-\nKEY_H\n-\n" + tap(left) + "-\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The title takes no step back; past it, left goes back (page 1 stays).
    EXPECT_EQ(
        pagesShown(run.trace),
        (std::vector<std::string>{"title", "Tutor_Reg1.png 1", "Tutor_Reg2.png 1",
                                  "Tutor_Reg1.png 1", "Tutor_Reg1.png 1", "Tutor_Reg2.png 1"}));
    // The help closed with the tap on the left: the last frame is the board's.
    const auto frames = testsupport::framesOf(run.trace);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(std::count(frames.back().begin(), frames.back().end(),
                         "DrawString 80 40 \"Help (Commands)\" 0x80FF80 0x000000"),
              0);
}

}  // namespace

namespace {

// The hint's text in the last frame drawn, if any.
std::string hintShown(const std::vector<std::string>& drawn) {
    for (const std::string& line : drawn) {
        const auto at = line.find("\"Hint: ");
        if (line.starts_with("DrawString") && at != std::string::npos)
            return line.substr(at + 1, line.find('"', at + 1) - at - 1);
    }
    return "";
}

// After a move by the pointer the hint names the move's gesture, after one by
// key its key; asking for it (S, or the page's button) is no move by key.
TEST(PointerGestures, TheHintNamesTheGestureAfterThePointerAndTheKeyAfterAKey) {
    const auto hinted = [](const std::string& rest) {
        GameFolder folder;
        folder.writeFixturePictures();
        folder.writeKeymap(keymapWithLine("") + "KEY_S = S\n");
        const auto run =
            testsupport::runDemoScript(folder, "-\nKEY_N\ninput 1\n-\n" + rest + "-\n");
        EXPECT_EQ(run.status, 0) << run.err;
        return hintShown(lastFrameDrawn(run.trace));
    };
    // A fresh game's only move is the feed.
    EXPECT_EQ(hinted("KEY_S\n"), "Hint: [2] feed");
    EXPECT_EQ(hinted(tap(offBoard) + "KEY_S\n"), "Hint: tap the stream");
    // After a feed, by key and by a tap: the same move, named both ways.
    const std::string byKey = hinted("KEY_2\n-\nKEY_S\n");
    const std::string byPointer = hinted(tap(nextTile) + "KEY_S\n");
    const std::map<std::string, std::string> gestureOfKey = {
        {"Hint: [2] feed", "Hint: tap the stream"},
        {"Hint: [9] pop to reg 0", "Hint: stack to reg 0"},
        {"Hint: [6] pop to reg 1", "Hint: stack to reg 1"},
        {"Hint: [3] pop to reg 2", "Hint: stack to reg 2"},
    };
    ASSERT_TRUE(gestureOfKey.contains(byKey)) << byKey;
    EXPECT_EQ(byPointer, gestureOfKey.at(byKey));
    // A key's move turns it back.
    EXPECT_EQ(hinted(tap(offBoard) + "KEY_2\n-\nKEY_S\n"), byKey);
}

}  // namespace

namespace {

// While a drag is under way, the tile follows the pointer (drawn over all,
// centred on it) and the place where it would land is marked; where no move
// lands, nothing is marked.
TEST(PointerGestures, ADraggedTileFollowsThePointerAndItsLandingIsMarked) {
    const std::string landing = " 0x40FFA0 0x000000";
    const struct {
        const char* name;
        const char* line;
        std::string pointer;
        std::vector<std::string> added;
    } rows[] = {
        {"the stack's top over register 1",
         "22",
         "press " + at(stack) + "\nmove " + at(reg1) + "\n",
         {"DrawString 163 346 \">\"" + landing, "DrawString 268 346 \"<\"" + landing,
          "DrawGraph 190 345 data/StackImage.png#2 1"}},
        {"the stream's tile over the stack",
         "",
         "press " + at(nextTile) + "\nmove 120 200\nmove " + at(stack) + "\n",
         {"DrawString 13 421 \">\"" + landing, "DrawString 58 421 \"<\"" + landing,
          "DrawGraph 30 290 data/StreamImage.png#2 1"}},
        {"the stack's top off the board",
         "22",
         "press " + at(stack) + "\nmove " + at(offBoard) + "\n",
         {"DrawGraph 90 140 data/StackImage.png#2 1"}},
        // registers 4 4 0: register 1 onto register 0 merges, into register 0
        {"register 1 over register 0",
         "2296",
         "press " + at(reg1) + "\nmove 230 315\n",
         {"DrawString 163 301 \">\"" + landing, "DrawString 268 301 \"<\"" + landing,
          "DrawGraph 170 295 data/RegisterImage.png#2 1"}},
        {"held on its own place", "22", "press " + at(stack) + "\nmove 45 310\n", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto before = play(row.line, "");
        const auto during = play(row.line, row.pointer);
        std::vector<std::string> added;
        std::copy_if(during.begin(), during.end(), std::back_inserter(added),
                     [&](const std::string& line) {
                         return std::find(before.begin(), before.end(), line) == before.end();
                     });
        EXPECT_EQ(added, row.added);
        // The tile is drawn last, over everything.
        if (!row.added.empty()) {
            EXPECT_EQ(during.back(), row.added.back());
        }
    }
}

}  // namespace
