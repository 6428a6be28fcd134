// Where each move takes its tile from and where it puts it: the one table that
// the rules' checks, the hint's marks, the pointer's gestures and the solver
// read. Knows the board's areas, not how a board is stored.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "game/rules/commands.hpp"
#include "game/rules/limits.hpp"

// none: no area of the board, for the pointer between the cases.
enum class BoardArea { none, stream, stack, registers };

struct MoveAreas {
    MoveKind kind;
    BoardArea from;
    BoardArea to;
};

inline constexpr std::array moveAreas{
    MoveAreas{MoveKind::feed, BoardArea::stream, BoardArea::stack},
    MoveAreas{MoveKind::pop, BoardArea::stack, BoardArea::registers},
    MoveAreas{MoveKind::push, BoardArea::registers, BoardArea::stack},
    MoveAreas{MoveKind::merge, BoardArea::registers, BoardArea::registers},
};

static_assert(
    [] {
        for (std::size_t i = 0; i < moveAreas.size(); ++i) {
            if (static_cast<std::size_t>(moveAreas[i].kind) != i) return false;
            for (std::size_t j = i + 1; j < moveAreas.size(); ++j) {
                if (moveAreas[i].from == moveAreas[j].from && moveAreas[i].to == moveAreas[j].to)
                    return false;
            }
        }
        return true;
    }(),
    "the rows stand in the order of the moves' kinds, each way between two areas once");

constexpr const MoveAreas& areasOf(MoveKind kind) {
    return moveAreas[static_cast<std::size_t>(kind)];
}

// The move that takes a tile from one area to the other; none where none does.
constexpr std::optional<MoveKind> moveKindBetween(BoardArea from, BoardArea to) {
    for (const MoveAreas& row : moveAreas) {
        if (row.from == from && row.to == to) return row.kind;
    }
    return std::nullopt;
}

// A place within an area: in the stack, the place from the bottom; in the
// registers, the register; in the stream, the place in feeding order.
struct MovePlace {
    BoardArea area;
    int index;
    bool operator==(const MovePlace&) const = default;
};

struct MovePlaces {
    MovePlace from;
    MovePlace to;
};

namespace rules {

// Whether a place holds a tile a move could take: the stream always holds ten.
template <class Registers>
constexpr bool holdsTile(int stackCount, const Registers& registers, BoardArea area, int reg) {
    switch (area) {
        case BoardArea::stream: return true;
        case BoardArea::stack: return stackCount > 0;
        case BoardArea::registers: return reg >= 0 && reg < registerCount && registers[reg] != 0;
        case BoardArea::none: return false;
    }
    return false;
}

// Whether a place has room for the tile a move brings.
template <class Registers>
constexpr bool hasRoom(int stackCount, const Registers& registers, BoardArea area, int reg) {
    switch (area) {
        case BoardArea::stack: return stackCount < stackLimit;
        case BoardArea::registers: return reg >= 0 && reg < registerCount && registers[reg] == 0;
        case BoardArea::stream:
        case BoardArea::none: return false;
    }
    return false;
}

// Whether a move can be made on a board of that many stack tiles and those
// registers. A cleared game is the caller's to refuse.
template <class Registers>
constexpr bool canMake(int stackCount, const Registers& registers, const MoveCommand& move) {
    const MoveAreas& areas = areasOf(move.kind);
    // Two registers: the merge, which takes its own pair.
    if (areas.from == BoardArea::registers && areas.to == BoardArea::registers)
        return mergingPair(registers).has_value();
    // The stream's tile comes on only while every register is empty.
    if (areas.from == BoardArea::stream) {
        for (int r = 0; r < registerCount; ++r) {
            if (registers[r] != 0) return false;
        }
    }
    return holdsTile(stackCount, registers, areas.from, move.reg) &&
           hasRoom(stackCount, registers, areas.to, move.reg);
}

// The places a move takes its tile from and puts it to; none when it cannot be
// made there.
template <class Registers>
constexpr std::optional<MovePlaces> placesOf(int stackCount, const Registers& registers,
                                             const MoveCommand& move) {
    if (!canMake(stackCount, registers, move)) return std::nullopt;
    const MoveAreas& areas = areasOf(move.kind);
    if (areas.from == BoardArea::registers && areas.to == BoardArea::registers) {
        const auto pair = *mergingPair(registers);
        return MovePlaces{{BoardArea::registers, pair.second}, {BoardArea::registers, pair.first}};
    }
    // A tile leaves the stack's top, or lands above it.
    const auto indexIn = [&](BoardArea area, bool leaving) {
        if (area == BoardArea::stack) return leaving ? stackCount - 1 : stackCount;
        return area == BoardArea::registers ? move.reg : 0;
    };
    return MovePlaces{{areas.from, indexIn(areas.from, true)},
                      {areas.to, indexIn(areas.to, false)}};
}

}  // namespace rules
