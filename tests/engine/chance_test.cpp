/*
 * Checks random draws by sampling many values from fixed seeds, and rounding and interpolation
 * against exact results. Generators are local to each test, so no test affects another's sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace {

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndReachEveryValue) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = random.Range(2, 9);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 9);
        seen.insert(v);
    }
    // The values 2 to 8 make seven; 9 is excluded.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random.Range(5, 5), 5);  // an empty range gives its start
}

TEST(Random, FloatDrawsIncludeBothEnds) {
    engine::Random random(3);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float low = 10, high = -10;
    for (int i = 0; i < 200000; ++i) {
        float v = random.Range(-1.8f, 1.5f);
        ASSERT_GE(v, -1.8f);
        ASSERT_LE(v, 1.5f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, -1.79f);
    EXPECT_GT(high, 1.49f);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Different seeds may agree on single draws, so one difference in a hundred is enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int64_t out;
    };
    // Only exact halves use the even rule: 2.5 goes down to 2 and 99.5 up to 100, while 99.4
    // simply goes to the nearest.
    for (Case c : {Case{-0.5, 0},
                   {0.5, 0},
                   {1.5, 2},
                   {2.5, 2},
                   {99.4, 99},
                   {99.5, 100},
                   {-1.5, -2},
                   {-0.49, 0},
                   {137.0, 137}}) {
        EXPECT_EQ(engine::RoundToInt(c.in), c.out) << c.in;
    }
}

TEST(Lerp, ClampsTheFraction) {
    EXPECT_FLOAT_EQ(engine::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(engine::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(engine::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    auto v = engine::Lerp(engine::Vec3{0, 0, 0}, engine::Vec3{2, 4, 6}, 0.25f);
    EXPECT_EQ(v, (engine::Vec3{0.5f, 1, 1.5f}));
}

}  // namespace
