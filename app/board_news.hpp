// The board as the web page hears of it after every change in play (the
// "board" news of dx_TellPage): what its text board shows and what its live
// region tells a player who does not see the canvas.
#pragma once

#include <string>
#include <string_view>

#include "game/rules/rules.hpp"

// One JSON object: the event ("moved", "restarted", ...), the seed, the score,
// the stream's tiles in the order they will be fed, the stack from its top,
// the three registers (0: empty), and whether the game is cleared or stuck.
std::string boardNews(std::string_view event, const GameState& board);
