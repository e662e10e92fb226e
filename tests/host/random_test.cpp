#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/random.h"

using host::Random;

namespace {

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<std::size_t>(i)]);
    Random::InitState(43);
    int same = 0;
    for (int i = 0; i < 50; ++i) same += Random::Range(0, 1000) == a[static_cast<std::size_t>(i)];
    EXPECT_LT(same, 5);
}

// The sequence is ours, not the standard library's: pin it so that a seed replays a game
// on every machine and after every compiler upgrade.
TEST(RandomTest, SequenceIsPinned) {
    Random::InitState(1);
    const std::array<int, 6> expected = {64, 87, 94, 80, 83, 35};
    for (int e : expected) EXPECT_EQ(Random::Range(0, 100), e);
    Random::InitState(7);
    EXPECT_EQ(Random::NextUInt(), 1496267515u);
}

TEST(RandomTest, RangesStayInBoundsAndCoverThem) {
    Random::InitState(5);
    std::array<int, 6> hits{};
    for (int i = 0; i < 6000; ++i) {
        const int v = Random::Range(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 7);
        ++hits[static_cast<std::size_t>(v - 1)];
        const float f = Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        const float g = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LE(g, 3.0f);
    }
    for (int h : hits) EXPECT_GT(h, 800);  // roughly uniform
    EXPECT_EQ(Random::Range(3, 3), 3);     // empty range
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, SkippingDrawsLandsWhereDrawingThemDoes) {
    for (std::uint64_t n : {0ull, 1ull, 2ull, 3ull, 7ull, 64ull, 1000ull}) {
        Random::InitState(99);
        for (std::uint64_t i = 0; i < n; ++i) Random::NextUInt();
        const std::uint64_t drawn = Random::Position();
        const std::uint32_t next = Random::NextUInt();
        Random::InitState(99);
        Random::Skip(n);
        EXPECT_EQ(Random::Position(), drawn) << n << " draws";
        EXPECT_EQ(Random::NextUInt(), next) << n << " draws";
    }
}

// A settled board skips the same count frame after frame: the jump is kept from one skip to
// the next, and it must still land right after the seed (and so the stream) changed.
TEST(RandomTest, RepeatedSkipsLandWhereDrawingDoesAcrossSeeds) {
    for (std::uint64_t seed : {99ull, 5ull, 99ull}) {
        for (int round = 0; round < 3; ++round) {
            Random::InitState(seed);
            for (int frame = 0; frame < round + 1; ++frame)
                for (int i = 0; i < 5; ++i) Random::NextUInt();
            const std::uint64_t drawn = Random::Position();
            Random::InitState(seed);
            for (int frame = 0; frame < round + 1; ++frame) Random::Skip(5);
            EXPECT_EQ(Random::Position(), drawn) << "seed " << seed << ", " << round + 1 << " skips";
        }
    }
}

}  // namespace
