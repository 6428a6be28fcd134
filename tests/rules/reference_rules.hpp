// An independent statement of the rules for checking the game against: rolls
// straight from std::mt19937, and a small model of the board. Shares no code
// with the game.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace rulestest {

// The tile a roll of 0 to 999 gives: 64 eights, 128 fours, 256 twos, the rest ones.
inline int tileOfRoll(std::uint32_t roll) {
    if (roll < 64) return 8;
    if (roll < 64 + 128) return 4;
    if (roll < 64 + 128 + 256) return 2;
    return 1;
}

// Rolls of 0 to 999 after seeding; the first output after seeding is skipped.
class ReferenceRolls {
public:
    explicit ReferenceRolls(std::uint32_t seed) : generator(seed) { generator(); }
    std::uint32_t roll() { return generator() % 1000; }
    int tile() { return tileOfRoll(roll()); }

private:
    std::mt19937 generator;
};

// A seed whose first rolls give exactly these tiles, the lowest such seed.
inline std::uint32_t seedStartingWith(const std::vector<int>& tiles) {
    for (std::uint32_t seed = 0;; ++seed) {
        ReferenceRolls rolls(seed);
        bool matches = true;
        for (int tile : tiles) matches = matches && rolls.tile() == tile;
        if (matches) return seed;
    }
}

// The board and score, played by the rules as a player reads them.
class ModelGame {
public:
    explicit ModelGame(std::uint32_t seed) : seed(seed), rolls(seed) { restart(); }

    void command(char c) {
        switch (c) {
            case '7': push(0); break;
            case '4': push(1); break;
            case '1': push(2); break;
            case '9': pop(0); break;
            case '6': pop(1); break;
            case '3': pop(2); break;
            case '2': feed(); break;
            case '5': merge(); break;
            case 'R': restart(); break;
            default: break;
        }
    }

    std::string describe() const {
        std::string text = "seed " + std::to_string(seed) + "\nscore " + std::to_string(score) +
                           "\nplayed " + (played ? "1" : "0") + "\ncleared " +
                           (cleared ? "1" : "0") + "\nstack";
        for (int tile : stack) text += " " + std::to_string(tile);
        text += "\nregisters";
        for (int tile : registers) text += " " + std::to_string(tile);
        text += "\nstream";
        for (int i = 0; i < 10; ++i) text += " " + std::to_string(stream[(head + i) % 10]);
        return text + "\nhead " + std::to_string(head) + "\n";
    }

private:
    void restart() {
        rolls = ReferenceRolls(seed);
        for (int& place : stream) place = rolls.tile();
        stack.clear();
        registers = {0, 0, 0};
        head = 0;
        score = 0;
        played = cleared = false;
    }
    void pay() { score = score > 2 ? score - 2 : 0; }
    int takeNext() {
        int tile = stream[head];
        stream[head] = rolls.tile();
        head = (head + 1) % 10;
        return tile;
    }
    void push(int r) {
        if (cleared || stack.size() == 16 || registers[r] == 0) return;
        stack.push_back(registers[r]);
        registers[r] = 0;
        pay();
        played = true;
    }
    void pop(int r) {
        if (cleared || stack.empty() || registers[r] != 0) return;
        registers[r] = stack.back();
        stack.pop_back();
        pay();
        played = true;
    }
    void feed() {
        if (cleared || stack.size() == 16 || registers != std::array<int, 3>{0, 0, 0}) return;
        stack.push_back(takeNext());
        score += 5;
        played = true;
    }
    void merge() {
        if (cleared) return;
        for (auto [a, b] : {std::array{0, 1}, std::array{0, 2}, std::array{1, 2}}) {
            if (registers[a] == 0 || registers[a] != registers[b]) continue;
            registers[a] *= 2;
            registers[b] = 0;
            takeNext();
            if (registers[a] >= 8) score += registers[a] / 2;
            if (registers[a] == 2048) {
                score *= 2;
                cleared = true;
            }
            played = true;
            return;
        }
    }

    std::uint32_t seed;
    ReferenceRolls rolls;
    std::vector<int> stack;
    std::array<int, 3> registers{};
    std::array<int, 10> stream{};
    int head = 0;
    std::int64_t score = 0;
    bool played = false;
    bool cleared = false;
};

}  // namespace rulestest
