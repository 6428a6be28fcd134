// The game's only source of randomness: one MT19937 per thread, the seed last
// set, and the default bound of a roll. Knows nothing of the rest of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace rnd {

inline constexpr std::uint32_t unpredictableSeed = 0xFFFFFFFFu;
inline constexpr std::uint32_t defaultBound = 0xFFFFFFFFu;
// The largest seed a player can type in; a run draws its own below it.
inline constexpr std::uint32_t largestEnteredSeed = 999999;

// The module's per-thread state.
struct Rnd {
    std::mt19937 generator;
    bool seeded = false;
    std::uint32_t currentOutput = 0;
    std::uint32_t range = 0xFFFFFFFFu;
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;  // calls of next since the last seeding
};

// The one seeding step of every copy of the game's rolls: seeds the generator
// and draws the first output at once, which is never handed out; returns it.
std::uint32_t seedGenerator(std::mt19937& generator, std::uint32_t value);

// The same steps on a source of the caller's own, away from this thread's: a
// second source that repeats a seed's draws without touching the game's.
// Seeds from value and makes it the source's seed; value must be a seed.
void seedSource(Rnd& source, std::uint32_t value);
// Seeds again from the source's seed.
void reseedSource(Rnd& source);
std::uint32_t nextOf(Rnd& source, std::uint32_t bound = defaultBound);

// Stores value as the seed (0xFFFFFFFF asks for an unpredictable one) and seeds.
void setSeed(std::uint32_t value);
std::uint32_t getSeed();
// Seeds again from the stored seed, so the next draws repeat from the start.
void reseed();
// Stores value as the seed, seeds, and draws `draws` times: the source as a
// game of that seed leaves it once it has drawn so many tiles since its start.
void setSeedAt(std::uint32_t value, std::uint64_t draws);
// Advances by one output and returns it modulo bound (defaultBound: the range).
std::uint32_t next(std::uint32_t bound = defaultBound);
void setRange(std::uint32_t value);
// Calls of next since the last seeding: with the seed it fixes where a game's
// rolls have got to. The game value counts its own (GameState::rollsDrawn),
// which hints and tools read; the two must agree.
std::uint64_t drawsSinceSeeding();

// A decimal seed from 0 to 4294967294 (all ones would ask for an unpredictable
// one); nothing else, not even a sign or a blank, is accepted.
std::optional<std::uint32_t> parseSeed(std::string_view text);

// Puts this thread's state back to its start (unseeded, range all ones, seed 0).
void resetModuleState();

}  // namespace rnd
