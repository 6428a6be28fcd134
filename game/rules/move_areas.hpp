// Where each move takes its tile from and where it puts it: the one table that
// the rules' checks, the hint's marks, the pointer's gestures and the solver
// read. Knows the board's areas, not how a board is stored.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "game/commands.hpp"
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
            for (std::size_t j = i + 1; j < moveAreas.size(); ++j) {
                if (moveAreas[i].kind == moveAreas[j].kind) return false;
                if (moveAreas[i].from == moveAreas[j].from && moveAreas[i].to == moveAreas[j].to)
                    return false;
            }
        }
        return true;
    }(),
    "a move, or a way between two areas, has two rows");

constexpr const MoveAreas& areasOf(MoveKind kind) {
    for (const MoveAreas& row : moveAreas) {
        if (row.kind == kind) return row;
    }
    throw "every move has a row";  // unreachable: a compile error in a constant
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

// The places a move takes its tile from and puts it to, on a board of that
// many stack tiles and those registers; none when the move cannot be made
// there. A cleared game is the caller's to refuse.
template <class Registers>
constexpr std::optional<MovePlaces> placesOf(int stackCount, const Registers& registers,
                                             const MoveCommand& move) {
    const MoveAreas& areas = areasOf(move.kind);
    if (areas.from == BoardArea::registers && areas.to == BoardArea::registers) {
        const auto pair = mergingPair(registers);
        if (!pair) return std::nullopt;
        return MovePlaces{{BoardArea::registers, pair->second},
                          {BoardArea::registers, pair->first}};
    }
    if (!holdsTile(stackCount, registers, areas.from, move.reg)) return std::nullopt;
    // The stream's tile comes on only while every register is empty.
    if (areas.from == BoardArea::stream) {
        for (int r = 0; r < registerCount; ++r) {
            if (registers[r] != 0) return std::nullopt;
        }
    }
    MovePlaces places{{areas.from, 0}, {areas.to, 0}};
    if (areas.from == BoardArea::stack) places.from.index = stackCount - 1;
    if (areas.from == BoardArea::registers) places.from.index = move.reg;
    if (areas.to == BoardArea::stack) {
        if (stackCount >= stackLimit) return std::nullopt;
        places.to.index = stackCount;
    }
    if (areas.to == BoardArea::registers) {
        if (move.reg < 0 || move.reg >= registerCount || registers[move.reg] != 0)
            return std::nullopt;
        places.to.index = move.reg;
    }
    return places;
}

}  // namespace rules
