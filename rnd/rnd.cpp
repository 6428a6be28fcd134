// The random source's operations over this thread's Rnd state. Touches no
// other module; every tile of a game comes from here.
#include "rnd/rnd.hpp"

#include <charconv>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

#include <unistd.h>

namespace rnd {
namespace {

constexpr std::uint32_t defaultSeed = 5489;

thread_local Rnd state;

// Mixed into the unpredictable seed; seeded on this thread's first request.
struct Scrambler {
    std::minstd_rand0 generator;
    bool seeded = false;
};
thread_local Scrambler scrambler;

std::uint32_t clockLowBits() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks);
}

std::uint32_t scramble() {
    if (!scrambler.seeded) {
        const std::size_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
        const auto origin =
            static_cast<std::uint32_t>(thread + static_cast<std::size_t>(getpid())) ^
            clockLowBits();
        scrambler.generator.seed(origin);
        // Seeding counts as one step of this generator.
        scrambler.generator.discard(1);
        scrambler.seeded = true;
    }
    return static_cast<std::uint32_t>(scrambler.generator());
}

std::uint32_t unpredictableValue() { return clockLowBits() ^ scramble(); }

void seedState(Rnd& source, std::uint32_t value) {
    source.currentOutput = seedGenerator(source.generator, value);
    source.seeded = true;
    source.draws = 0;
}

}  // namespace

std::uint32_t seedGenerator(std::mt19937& generator, std::uint32_t value) {
    generator.seed(value);
    return static_cast<std::uint32_t>(generator());
}

void seedSource(Rnd& source, std::uint32_t value) {
    source.seed = value;
    seedState(source, value);
}

void reseedSource(Rnd& source) { seedState(source, source.seed); }

std::uint32_t nextOf(Rnd& source, std::uint32_t bound) {
    // An unseeded source draws from the generator's default seed, keeping seed 0.
    if (!source.seeded) seedState(source, defaultSeed);
    source.currentOutput = static_cast<std::uint32_t>(source.generator());
    ++source.draws;
    // A plain remainder: the bias is part of every recorded game.
    return source.currentOutput % (bound == defaultBound ? source.range : bound);
}

void setSeed(std::uint32_t value) {
    // The all-ones value is the request itself, so it is never kept as a seed.
    while (value == unpredictableSeed) value = unpredictableValue();
    seedSource(state, value);
}

std::uint32_t getSeed() { return state.seed; }

void reseed() { reseedSource(state); }

void setSeedAt(std::uint32_t value, std::uint64_t draws) {
    setSeed(value);
    while (state.draws < draws) nextOf(state);
}

std::uint32_t next(std::uint32_t bound) { return nextOf(state, bound); }

void setRange(std::uint32_t value) { state.range = value; }

std::uint64_t drawsSinceSeeding() { return state.draws; }

void resetModuleState() {
    state = Rnd{};
    scrambler = Scrambler{};
}

std::optional<std::uint32_t> parseSeed(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (seed == unpredictableSeed) return std::nullopt;
    return seed;
}

}  // namespace rnd
