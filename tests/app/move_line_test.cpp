// Lines of play as text: the commands kept from any text, and the form of a
// tavrel-solve line, which decides whether a file is one of its own and is
// how the tool writes one.
#include "app/lines/move_line.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(MoveLine, KeepsOnlyMovesAndRestarts) {
    EXPECT_EQ(lineCommandsOf(""), "");
    EXPECT_EQ(lineCommandsOf("1234567 89 R"), "12345679R");
    // Screens, hints, quit and lower case do nothing in a line.
    EXPECT_EQ(lineCommandsOf("HNTSQr\t\n\r\x1B\xFF\0002"s), "2");
}

TEST(SolvedLine, TakesTheLinesTavrelSolveWritesAndNothingElse) {
    const struct {
        const char* why;
        std::string line;
        bool taken;
    } rows[] = {
        {"won", "3\t1\t120\t4\t2296", true},
        {"not won", "3\t0\t5\t0\t", true},
        {"seed and score 0", "0\t0\t0\t0\t", true},
        {"the largest seed", "4294967294\t0\t0\t0\t", true},
        {"every move character", "7\t1\t9\t8\t12345679", true},
        {"the unpredictable seed", "4294967295\t0\t0\t0\t", false},
        {"a seed past 32 bits", "4294967296\t0\t0\t0\t", false},
        {"a sixth field", "3\t0\t5\t0\t\textra", false},
        {"a TAB at the end", "3\t0\t5\t0\t\t", false},
        {"four fields", "3\t0\t5\t0", false},
        {"blanks for TABs", "3 0 5 0 ", false},
        {"two TABs", "3\t\t0\t5\t0\t", false},
        {"a CR at the end", "3\t0\t5\t0\t\r", false},
        {"a leading zero", "03\t0\t5\t0\t", false},
        {"a sign", "+3\t0\t5\t0\t", false},
        {"a negative score", "3\t0\t-5\t0\t", false},
        {"a score past 64 bits", "3\t0\t99999999999999999999\t0\t", false},
        {"won 2", "3\t2\t5\t0\t", false},
        {"more moves counted than written", "3\t1\t5\t3\t22", false},
        {"a leading zero in the count", "3\t1\t5\t02\t22", false},
        {"a restart in the line", "3\t1\t5\t2\t2R", false},
        {"a byte that is no move", "3\t1\t5\t2\t2\x00"s, false},
        // The position the line starts from was won already.
        {"won without a line", "3\t1\t5\t0\t", true},
        {"a line not won", "3\t0\t5\t2\t22", false},
        {"empty", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto line = solvedLineOf(row.line);
        EXPECT_EQ(line.has_value(), row.taken);
        // What is taken is written back as it was.
        if (line) {
            EXPECT_EQ(solvedLineText(*line), row.line);
        }
    }
    const auto won = solvedLineOf("4294967294\t1\t120\t4\t2296");
    ASSERT_TRUE(won);
    EXPECT_EQ(won->seed, 4294967294u);
    EXPECT_TRUE(won->won);
    EXPECT_EQ(won->score, 120);
    EXPECT_EQ(won->moves, "2296");
}

}  // namespace
