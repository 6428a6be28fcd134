// The board news the web page reads: the stream in the order it will be fed
// (from its head, round the ring), the stack from its top and nothing of the
// storage above it, the registers, and the marks of a cleared or stuck game.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/board_news.hpp"

namespace {

struct NewsCase {
    const char* name;
    GameState board;
    const char* expected;
};

GameState boardOf(std::vector<Tile> stack, int stackCount, std::array<Tile, 3> registers,
                  int streamHead, std::int64_t score, bool cleared = false) {
    GameState board;
    board.stack = std::move(stack);
    board.stackCount = stackCount;
    board.registers = registers;
    board.stream = {1, 2, 4, 8, 1, 2, 4, 8, 1, 2};
    board.streamHead = streamHead;
    board.score = score;
    board.played = true;
    board.cleared = cleared;
    board.seed = 541291;
    return board;
}

TEST(BoardNews, TellsTheBoardAsThePageShowsIt) {
    const std::vector<Tile> sixteen{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 8, 2, 4, 0, 0, 0, 0};
    const NewsCase cases[] = {
        {"a fresh game", boardOf({}, 0, {0, 0, 0}, 0, 0),
         R"({"event":"moved","seed":541291,"score":0,"stream":[1,2,4,8,1,2,4,8,1,2],)"
         R"("stack":[],"registers":[0,0,0],"cleared":false,"stuck":false})"},
        {"the stream from its head, the stack from its top, left-overs above it unread",
         boardOf({1, 4, 2, 8, 8, 0, 0, 0, 0, 0}, 3, {0, 8, 4}, 3, 57),
         R"({"event":"moved","seed":541291,"score":57,"stream":[8,1,2,4,8,1,2,1,2,4],)"
         R"("stack":[2,4,1],"registers":[0,8,4],"cleared":false,"stuck":false})"},
        {"a cleared game", boardOf({2}, 1, {2048, 0, 8}, 9, 3000, true),
         R"({"event":"moved","seed":541291,"score":3000,"stream":[2,1,2,4,8,1,2,4,8,1],)"
         R"("stack":[2],"registers":[2048,0,8],"cleared":true,"stuck":false})"},
        {"sixteen tiles with three different ones in reach: stuck",
         boardOf(sixteen, 16, {0, 0, 0}, 0, 80),
         R"({"event":"moved","seed":541291,"score":80,"stream":[1,2,4,8,1,2,4,8,1,2],)"
         R"("stack":[4,2,8,1,2,1,2,1,2,1,2,1,2,1,2,1],"registers":[0,0,0],"cleared":false,)"
         R"("stuck":true})"},
    };
    for (const NewsCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(boardNews("moved", row.board), row.expected);
    }
}

}  // namespace
