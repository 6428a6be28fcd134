// The board as JSON for the web page; the page reads it with JSON.parse.
#include "app/board_news.hpp"

#include <vector>

#include "game/rules/rules.hpp"

namespace {

// Adds one member to the object and always writes a leading comma first, so boardNews must already
// have written a member before calling it. The tiles go in as numbers in vector order: tiles 3, 0,
// 5 named "stack" give ,"stack":[3,0,5], and an empty vector gives ,"stack":[].
void appendTiles(std::string& out, std::string_view name, const std::vector<Tile>& tiles) {
    out += ",\"";
    out += name;
    out += "\":[";
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        if (k > 0) out += ',';
        out += std::to_string(tiles[k]);
    }
    out += ']';
}

}  // namespace

std::string boardNews(std::string_view event, const GameState& board) {
    std::string out = "{\"event\":\"";
    out += event;
    out +=
        "\",\"seed\":" + std::to_string(board.seed) + ",\"score\":" + std::to_string(board.score);
    std::vector<Tile> stream;
    // Fills the stream from comingTile(0) up to comingTile(streamLength - 1), which is the order
    // the tiles will be fed.
    for (int k = 0; k < GameState::streamLength; ++k) stream.push_back(board.comingTile(k));
    appendTiles(out, "stream", stream);
    std::vector<Tile> stack;
    // Walks from the top down, so with stackCount 2 the array is [stack[1],stack[0]].
    for (int place = board.stackCount - 1; place >= 0; --place) stack.push_back(board.stack[place]);
    appendTiles(out, "stack", stack);
    appendTiles(out, "registers", {board.registers.begin(), board.registers.end()});
    out += std::string(",\"cleared\":") + (board.cleared ? "true" : "false");
    // This line appends the closing brace, so it must stay the last member written.
    out += std::string(",\"stuck\":") + (rules::isStuck(board) ? "true" : "false") + "}";
    return out;
}
