// The statistics screen: the lines it is given over the board, until a key of
// the help screen closes it. Knows nothing of the log; the caller makes the lines.
#pragma once

#include <string>
#include <vector>

class Tavrel;

namespace view {

void showStatistics(Tavrel& game, const std::vector<std::string>& lines);

}  // namespace view
