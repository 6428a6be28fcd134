// The board in the solver's compact form and the moves on it: the stack packs
// into one 64-bit word, so a search copies and hashes it cheaply. The limits,
// the scoring and the merge's pairs are the rules' own. Knows nothing of
// pictures, keys or the game object.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "game/rules/limits.hpp"

namespace solver {

// A tile as its exponent plus one: 0 is an empty place, 1 the tile 1, 12 the 2048.
using Code = std::uint8_t;

using rules::afterMoveCost;
using rules::afterWinning;
using rules::feedReward;
using rules::registerCount;
using rules::stackLimit;
using rules::streamLength;

constexpr Code codeOf(std::int32_t tile) {
    return tile <= 0 ? 0
                     : static_cast<Code>(std::countr_zero(static_cast<std::uint32_t>(tile)) + 1);
}
constexpr std::int32_t tileOf(Code code) { return code == 0 ? 0 : std::int32_t{1} << (code - 1); }

inline constexpr Code winningCode = codeOf(rules::winningTile);

// Four bits a place: every tile up to the winning one has a code that fits,
// and a full stack fits the word.
static_assert(winningCode < 16 && tileOf(winningCode) == rules::winningTile);
static_assert(4 * stackLimit <= 64);
static_assert(4 * registerCount <= 16, "registerKey packs the registers into 16 bits");

constexpr std::int64_t mergeReward(Code formed) { return rules::mergeReward(tileOf(formed)); }

struct Board {
    std::uint64_t stack = 0;  // four bits a place, bottom tile in the lowest bits
    int count = 0;
    std::array<Code, registerCount> registers{};

    Code at(int place) const { return static_cast<Code>((stack >> (4 * place)) & 15u); }
    Code top() const { return at(count - 1); }

    void put(Code code) {
        stack |= std::uint64_t{code} << (4 * count);
        ++count;
    }
    Code take() {
        --count;
        const Code code = at(count);
        stack &= ~(std::uint64_t{15} << (4 * count));
        return code;
    }

    void pop(int r) { registers[r] = take(); }
    void push(int r) {
        put(registers[r]);
        registers[r] = 0;
    }

    // The rules' merging pair merges into its first register. Returns the code
    // formed, or 0 when no pair is equal. The rules' own mergingPair costs the
    // search a few per cent; the check below the class keeps the two one.
    constexpr Code merge() {
        for (const auto& [a, b] : rules::mergePairs) {
            if (registers[a] == 0 || registers[a] != registers[b]) continue;
            ++registers[a];
            registers[b] = 0;
            return registers[a];
        }
        return 0;
    }
    bool won() const { return rules::holdsWin(registers, winningCode); }
    bool operator==(const Board&) const = default;

    // The registers as a sorted set: which register holds a tile never changes
    // what a merge or a push can do, so boards that differ only there are one.
    std::uint16_t registerKey() const {
        Code a = registers[0], b = registers[1], c = registers[2];
        if (a < b) std::swap(a, b);
        if (b < c) std::swap(b, c);
        if (a < b) std::swap(a, b);
        return static_cast<std::uint16_t>(a << 8 | b << 4 | c);
    }
};

// The packed merge takes the rules' pair, on every board of small tiles.
static_assert([] {
    for (int x = 0; x < 64; ++x) {
        Board board;
        board.registers = {Code(x & 3), Code(x >> 2 & 3), Code(x >> 4)};
        const Board before = board;
        const auto pair = rules::mergingPair(before.registers);
        const Code formed = board.merge();
        if (!pair) {
            if (formed != 0 || !(board == before)) return false;
        } else if (formed != before.registers[pair->first] + 1 ||
                   board.registers[pair->first] != formed || board.registers[pair->second] != 0) {
            return false;
        }
    }
    return true;
}());

}  // namespace solver
