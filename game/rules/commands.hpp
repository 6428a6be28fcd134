// The command characters: the one table of what each does, which the frame
// loop's dispatch, recorded lines, the solver, the hint and the help screen
// all read. Knows nothing of the game object, keys or drawing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class CommandKind {
    move,
    restart,
    newGame,
    help,
    tutorial,
    hint,
    quit,
    statistics,
    undo,
    redo,
    resume
};

enum class MoveKind { feed, pop, push, merge };

struct MoveCommand {
    MoveKind kind;
    int reg;  // the register a pop or push uses; 0 for a feed or merge
    bool operator==(const MoveCommand&) const = default;
};

struct Command {
    // The byte that a key map's command text and a recorded line write.
    char character;
    CommandKind kind;
    MoveCommand move;  // moves only
    // A recorded line of play may hold it: the moves and the restart. Screens,
    // quit, hints, undo, redo and continuing have no place in a replay.
    bool inLine;
    // Its line on the help screen; none: the help does not list it.
    const char* helpLabel;
    // What a hint for it says after the character; moves only.
    const char* hintText;
};

// Each keypad row works on the register beside it: 9 6 3 pop, 7 4 1 push.
// '8' and every byte not listed, lower-case letters included, do nothing. The
// help lists its labels in this order up to quit, which stands last; the rows
// after quit under its prompt.
inline constexpr std::array commandTable{
    Command{'1', CommandKind::move, {MoveKind::push, 2}, true, nullptr, "push reg 2"},
    Command{'2', CommandKind::move, {MoveKind::feed, 0}, true, nullptr, "feed"},
    Command{'3', CommandKind::move, {MoveKind::pop, 2}, true, nullptr, "pop to reg 2"},
    Command{'4', CommandKind::move, {MoveKind::push, 1}, true, nullptr, "push reg 1"},
    Command{'5', CommandKind::move, {MoveKind::merge, 0}, true, nullptr, "merge"},
    Command{'6', CommandKind::move, {MoveKind::pop, 1}, true, nullptr, "pop to reg 1"},
    Command{'7', CommandKind::move, {MoveKind::push, 0}, true, nullptr, "push reg 0"},
    Command{'9', CommandKind::move, {MoveKind::pop, 0}, true, nullptr, "pop to reg 0"},
    Command{'H', CommandKind::help, {}, false, "[H] Help (this)", nullptr},
    Command{'N', CommandKind::newGame, {}, false, "[N] NewGame (NewSeed)", nullptr},
    Command{'R', CommandKind::restart, {}, true, "[R] Reset (SameSeed)", nullptr},
    Command{'T', CommandKind::tutorial, {}, false, "[T] Tutorial", nullptr},
    Command{'S', CommandKind::hint, {}, false, "[S] Hint (next move)", nullptr},
    Command{'Q', CommandKind::quit, {}, false, "[Q],[ESC] Quit", nullptr},
    // Rows past quit are the game's additions: the help lists them apart.
    Command{'I', CommandKind::statistics, {}, false, "[I] Statistics", nullptr},
    // Undo and redo share one help line; the welcome block offers continuing.
    Command{'U', CommandKind::undo, {}, false, "[U] Undo  [Y] Redo", nullptr},
    Command{'Y', CommandKind::redo, {}, false, nullptr, nullptr},
    Command{'C', CommandKind::resume, {}, false, nullptr, nullptr},
};

static_assert(
    [] {
        for (std::size_t i = 0; i < commandTable.size(); ++i) {
            for (std::size_t j = i + 1; j < commandTable.size(); ++j) {
                if (commandTable[i].character == commandTable[j].character) return false;
                if (commandTable[i].kind == CommandKind::move &&
                    commandTable[i].move == commandTable[j].move &&
                    commandTable[j].kind == CommandKind::move) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "a character or a move has two rows");

namespace command_detail {
// Where each byte stands in the table; -1: it does nothing.
inline constexpr std::array<int, 256> places = [] {
    std::array<int, 256> places{};
    places.fill(-1);
    for (std::size_t i = 0; i < commandTable.size(); ++i) {
        places[static_cast<unsigned char>(commandTable[i].character)] = static_cast<int>(i);
    }
    return places;
}();
}  // namespace command_detail

// The table's row for a byte; none for a byte that does nothing.
constexpr const Command* findCommand(char character) {
    const int place = command_detail::places[static_cast<unsigned char>(character)];
    return place < 0 ? nullptr : &commandTable[static_cast<std::size_t>(place)];
}

constexpr std::optional<MoveCommand> moveOf(char character) {
    const Command* command = findCommand(character);
    if (command == nullptr || command->kind != CommandKind::move) return std::nullopt;
    return command->move;
}

constexpr bool isLineCommand(char character) {
    const Command* command = findCommand(character);
    return command != nullptr && command->inLine;
}

// The moves a line of command characters holds: its restarts and every other
// byte are none.
inline std::size_t movesIn(std::string_view line) {
    return static_cast<std::size_t>(std::count_if(
        line.begin(), line.end(), [](char command) { return moveOf(command).has_value(); }));
}

// The first row of a kind; for moves, use the character of a move instead.
constexpr const Command& commandOf(CommandKind kind) {
    for (const Command& command : commandTable) {
        if (command.kind == kind) return command;
    }
    throw "every kind has a row";  // unreachable: a compile error in a constant
}

// The character of a move, as the key map writes it.
constexpr char commandOf(const MoveCommand& move) {
    for (const Command& command : commandTable) {
        if (command.kind == CommandKind::move && command.move == move) return command.character;
    }
    throw "every move has a row";
}

// The characters a recorded line may hold, for messages: "1, 2, ..., 9 or R".
inline std::string lineCommandList() {
    std::string list;
    std::size_t left = 0;
    for (const Command& command : commandTable) left += command.inLine;
    for (const Command& command : commandTable) {
        if (!command.inLine) continue;
        list += command.character;
        --left;
        if (left > 1) list += ", ";
        if (left == 1) list += " or ";
    }
    return list;
}
