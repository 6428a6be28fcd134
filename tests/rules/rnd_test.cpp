// The random source against the reference MT19937 and its own known rolls.
#include "rnd/rnd.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <thread>

namespace {

// As a seed, this asks for an unpredictable one. It is also the modulus for a draw without a bound
// while no range is set.
constexpr std::uint32_t allOnes = 0xFFFFFFFFu;

class RandomSource : public ::testing::Test {
protected:
    // The random state is reset before each test, so no seed or range from an earlier test carries
    // over.
    void SetUp() override { rnd::resetModuleState(); }
};

TEST_F(RandomSource, RollsOfKnownSeeds) {
    struct Row {
        std::uint32_t seed;
        std::array<std::uint32_t, 10> rolls;
    };
    // The first ten rolls of 0 to 999 for each seed, in draw order.
    const Row rows[] = {
        {1, {139, 124, 368, 263, 313, 491, 341, 759, 432, 248}},
        {0, {239, 933, 760, 963, 379, 427, 503, 497, 683, 101}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("seed " + std::to_string(row.seed));
        rnd::setSeed(row.seed);
        for (std::uint32_t expected : row.rolls) EXPECT_EQ(rnd::next(1000), expected);
    }
}

// Seeding takes the first output, so draw k is output k + 1; the 624th draw
// twists the table again and must neither skip nor repeat output 625.
TEST_F(RandomSource, DrawsFollowTheReferenceSequenceAcrossTwists) {
    // 5489 is the standard default seed, and 0xFFFFFFFE is the largest fixed seed.
    for (std::uint32_t seed : {0u, 1u, 5489u, 999998u, 0xFFFFFFFEu}) {
        rnd::setSeed(seed);
        std::mt19937 reference(seed);
        reference();
        // 1300 draws cross two refills of the 624-word table.
        for (int draw = 1; draw <= 1300; ++draw) {
            // Until a range is set, a draw without a bound is taken modulo all ones.
            ASSERT_EQ(rnd::next(), reference() % allOnes) << "seed " << seed << ", draw " << draw;
        }
    }
}

TEST_F(RandomSource, ReseedRepeatsFromTheLastSeeding) {
    rnd::setSeed(77);
    // 700 draws reach past the first twist.
    std::array<std::uint32_t, 700> first;
    for (auto& roll : first) roll = rnd::next(1000);
    // 650 extra draws pass a twist before the reseed, so the restart must work from any position.
    for (int extra : {0, 1, 650}) {
        for (int i = 0; i < extra; ++i) rnd::next(5);
        rnd::reseed();
        for (std::size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(rnd::next(1000), first[i]) << extra << " draws before reseed, draw " << i;
        EXPECT_EQ(rnd::getSeed(), 77u);
    }
}

TEST_F(RandomSource, GetSeedDoesNotAdvance) {
    rnd::setSeed(5);
    const std::uint32_t a = rnd::next(1000);
    rnd::reseed();
    rnd::next(1000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rnd::getSeed(), 5u);
    const std::uint32_t b = rnd::next(1000);
    rnd::reseed();
    EXPECT_EQ(rnd::next(1000), a);
    EXPECT_EQ(rnd::next(1000), b);
}

TEST_F(RandomSource, BoundsAndRange) {
    rnd::setSeed(3);
    // With the range set to 1000, a draw whose bound is all ones uses the range.
    rnd::setRange(1000);
    std::mt19937 reference(3);
    reference();
    struct Row {
        const char* what;
        std::uint32_t bound;
        std::uint32_t divisor;
    };
    const Row rows[] = {
        {"no bound takes the range", allOnes, 1000},
        {"the range as an explicit bound", 1000, 1000},
        {"bound 1 gives 0 and still advances", 1, 1},
        {"a small bound", 7, 7},
        {"the visible seed's bound", 999999, 999999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // All rows share one reference, so each row continues the sequence where the row before it
        // stopped.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rnd::next(row.bound), reference() % row.divisor);
    }
}

// With no setSeed after the reset, the first draw seeds with 5489 and skips that seed's first
// output.
TEST_F(RandomSource, UnseededDrawSeedsWithTheStandardDefault) {
    std::mt19937 reference(5489);
    reference();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rnd::next(1000), reference() % 1000);
}

TEST_F(RandomSource, UnpredictableSeedIsStoredAndUsed) {
    rnd::setSeed(allOnes);
    const std::uint32_t chosen = rnd::getSeed();
    EXPECT_NE(chosen, allOnes);
    std::mt19937 reference(chosen);
    reference();
    EXPECT_EQ(rnd::next(1000), reference() % 1000);

    // Each request chooses again, so two requests should differ.
    rnd::setSeed(allOnes);
    EXPECT_NE(rnd::getSeed(), chosen) << "two requests gave the same seed";
}

TEST_F(RandomSource, StateIsPerThreadAndResets) {
    rnd::setSeed(11);
    rnd::setRange(10);
    std::mt19937 fresh(5489);
    fresh();
    const std::uint32_t expectedFromStart = fresh() % allOnes;

    std::uint32_t otherSeed = 1, otherDraw = 0;
    // A new thread starts unseeded, with seed 0, no range and the 5489 sequence.
    std::thread([&] {
        otherSeed = rnd::getSeed();
        otherDraw = rnd::next();
    }).join();
    EXPECT_EQ(otherSeed, 0u);
    EXPECT_EQ(otherDraw, expectedFromStart);
    EXPECT_EQ(rnd::getSeed(), 11u) << "another thread touched this thread's seed";

    // After the reset this thread is also back to seed 0 with no range.
    rnd::resetModuleState();
    EXPECT_EQ(rnd::getSeed(), 0u);
    EXPECT_EQ(rnd::next(), expectedFromStart);
}

}  // namespace
