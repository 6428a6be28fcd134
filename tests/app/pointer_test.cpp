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
