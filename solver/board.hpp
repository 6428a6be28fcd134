// The board in the solver's compact form and the game's move and score rules on
// it: the stack packs into one 64-bit word, so a search copies and hashes it
// cheaply. Knows nothing of pictures, keys or the game object.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace solver {

// A tile as its exponent plus one: 0 is an empty place, 1 the tile 1, 12 the 2048.
using Code = std::uint8_t;

inline constexpr Code winningCode = 12;
inline constexpr int stackLimit = 16;
inline constexpr int registerCount = 3;
inline constexpr int streamLength = 10;
inline constexpr std::int64_t feedReward = 5;

constexpr Code codeOf(std::int32_t tile) {
    return tile <= 0 ? 0
                     : static_cast<Code>(std::countr_zero(static_cast<std::uint32_t>(tile)) + 1);
}
constexpr std::int32_t tileOf(Code code) { return code == 0 ? 0 : std::int32_t{1} << (code - 1); }

// A push or a pop costs 2, and the score never drops below 0.
constexpr std::int64_t afterMoveCost(std::int64_t score) { return score > 2 ? score - 2 : 0; }
// Merges forming 8 or more earn half the new tile.
constexpr std::int64_t mergeReward(Code formed) { return formed >= 4 ? tileOf(formed) / 2 : 0; }

struct Board {
    std::uint64_t stack = 0;  // four bits a place, bottom tile in the lowest bits
    int count = 0;
    std::array<Code, registerCount> registers{};

    Code at(int place) const { return static_cast<Code>((stack >> (4 * place)) & 15u); }
    Code top() const { return at(count - 1); }
    bool registersEmpty() const { return (registers[0] | registers[1] | registers[2]) == 0; }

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

    bool canPop(int r) const { return count > 0 && registers[r] == 0; }
    bool canPush(int r) const { return count < stackLimit && registers[r] != 0; }
    bool canFeed() const { return count < stackLimit && registersEmpty(); }
    void pop(int r) { registers[r] = take(); }
    void push(int r) {
        put(registers[r]);
        registers[r] = 0;
    }

    // The first equal pair of registers in the order 0 & 1, 0 & 2, 1 & 2 merges
    // into its lower register. Returns the code formed, or 0 when no pair is equal.
    Code merge() {
        static constexpr int pairs[][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (const auto& [a, b] : pairs) {
            if (registers[a] == 0 || registers[a] != registers[b]) continue;
            ++registers[a];
            registers[b] = 0;
            return registers[a];
        }
        return 0;
    }
    bool won() const { return registers[0] == winningCode || registers[1] == winningCode; }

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

}  // namespace solver
