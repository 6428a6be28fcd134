// Lines of play given as text, kept to their moves and restarts.
#include "app/move_line.hpp"

#include <algorithm>
#include <iterator>

#include "game/commands.hpp"
#include "platform/files/read_file.hpp"

// Keeps only the characters isLineCommand accepts, in their order, so blanks, line ends and any
// other text drop out.
std::string lineCommandsOf(std::string_view text) {
    std::string line;
    std::copy_if(text.begin(), text.end(), std::back_inserter(line), isLineCommand);
    return line;
}

// Each piece is filtered as it arrives, so a cut between pieces changes nothing; on a failed read
// *line is left as it was.
bool readMoveLine(int descriptor, std::string* line, std::string* failure) {
    std::string kept;
    if (!files::readStream(
            descriptor, moveLineInputLimit,
            [&kept](std::string_view piece) { kept += lineCommandsOf(piece); }, failure))
        return false;
    *line = std::move(kept);
    return true;
}
