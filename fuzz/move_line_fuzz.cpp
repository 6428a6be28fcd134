// libFuzzer target for lines of play as text: the commands kept from any text,
// read from a file in pieces the same as whole, and tavrel-solve's line form,
// which takes exactly the lines tavrel-solve writes.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/lines/move_line.hpp"
#include "fuzz/scratch_file.hpp"
#include "game/rules/commands.hpp"
#include "platform/files/read_file.hpp"

namespace {

std::optional<fuzzing::ScratchFile> scratch;

// The line tavrel-solve writes for these values, without its line end.
std::string solvedLine(std::uint32_t seed, bool won, std::uint64_t score,
                       const std::string& moves) {
    return std::to_string(seed) + '\t' + (won ? '1' : '0') + '\t' + std::to_string(score) + '\t' +
           std::to_string(moves.size()) + '\t' + moves;
}

// Taken lines are exactly those written this way.
void checkSolvedLine(std::string_view text) {
    const auto solved = solvedLineOf(text);
    if (!solved) return;
    std::string_view fields[4];
    std::string_view rest = text;
    for (std::string_view& field : fields) {
        const std::size_t tab = rest.find('\t');
        if (tab == std::string_view::npos) std::abort();
        field = rest.substr(0, tab);
        rest.remove_prefix(tab + 1);
    }
    const std::string moves(rest);
    if (std::to_string(solved->seed) != fields[0] || solved->moves != moves) std::abort();
    if (solvedLine(solved->seed, solved->won, std::stoull(std::string(fields[2])), moves) != text)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch.emplace("line");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string commands = lineCommandsOf(text);
    if (!std::all_of(commands.begin(), commands.end(), isLineCommand) ||
        commands.size() !=
            static_cast<std::size_t>(std::count_if(text.begin(), text.end(), isLineCommand)))
        std::abort();

    scratch->write(data, size);
    std::string failure;
    const int file = files::openRegularFile(scratch->path(), &failure);
    if (file < 0) std::abort();
    std::string read;
    const bool whole = readMoveLine(file, &read, &failure);
    close(file);
    if (!whole || read != commands) std::abort();

    checkSolvedLine(text);
    // Every line tavrel-solve could write from these bytes is taken again.
    if (size >= 12) {
        std::uint32_t seed = 0;
        std::uint64_t score = 0;
        std::memcpy(&seed, data, sizeof seed);
        std::memcpy(&score, data + 4, sizeof score);
        score &= 0x7FFF'FFFF'FFFF'FFFF;
        std::string moves;
        for (char c : text.substr(12))
            if (moveOf(c)) moves += c;
        const bool won = !moves.empty() || (data[4] & 1) != 0;
        const std::string line = solvedLine(seed, won, score, moves);
        const auto solved = solvedLineOf(line);
        if (solved.has_value() == (seed == 0xFFFF'FFFF)) std::abort();
        if (solved && (solved->seed != seed || solved->won != won)) std::abort();
    }
    return 0;
}
