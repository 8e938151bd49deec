/*
 * Checks the ranges, the evenness and the seeding of the random generator by drawing many values.
 * All tests but the last set a fixed seed first, so they see the same numbers in every run and a
 * statistical bound cannot fail now and then.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/engine/Random.h"

using engine::Random;

namespace {

// The range is wide, so two different sequences are very unlikely to look equal even over ten
// draws.
std::vector<int> Draws(Random& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Range(0, 1000000));
    return out;
}

}  // namespace

TEST(Random, IntRangeIncludesMinExcludesMaxAndHitsEveryValueEvenly) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 10}, Case{-3, -1}, Case{-5, 5}, Case{7, 8}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        Random r;
        r.InitState(42);
        std::map<int, int> counts;
        // Each value is expected 20000 times whatever the width: 0..10 makes 200000 draws, 7..8
        // makes 20000. For ten values the standard deviation is sqrt(200000 * 0.1 * 0.9), about
        // 134, so the bound of 800 is about six of them.
        const int draws = 20000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) ++counts[r.Range(c.min, c.max)];
        ASSERT_EQ(counts.size(), static_cast<size_t>(c.max - c.min));
        EXPECT_EQ(counts.begin()->first, c.min);
        EXPECT_EQ(counts.rbegin()->first, c.max - 1);
        for (auto [value, count] : counts) EXPECT_NEAR(count, 20000, 800) << value;
    }
}

TEST(Random, IntRangeOverTheWholeIntSpanAndEmptyRanges) {
    Random r;
    r.InitState(7);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width here is 4294967295, which does not fit an int, so a plain max - min would
        // overflow.
        int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    // A maximum that is not above the minimum gives the minimum back, also when the ends are
    // reversed.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatRangeStaysWithinBothEndsInEitherOrder) {
    Random r;
    r.InitState(3);
    // The lows start high and the highs start low, so the draws have to move them.
    float lo = 10, hi = -10, vmin = 1, vmax = 0;
    for (int i = 0; i < 200000; ++i) {
        float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        float g = r.Range(3.0f, -3.0f);
        ASSERT_GE(g, -3.0f);
        ASSERT_LE(g, 3.0f);
        lo = std::min(lo, g);
        hi = std::max(hi, g);
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    EXPECT_LT(lo, -2.99f);  // the whole span is used
    EXPECT_GT(hi, 2.99f);
    EXPECT_LT(vmin, 0.001f);
    EXPECT_GT(vmax, 0.999f);
    // Equal ends give exactly that number, with no rounding even at 1e30.
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.Range(1e30f, 1e30f), 1e30f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a, b;
    a.InitState(1234);
    b.InitState(1234);
    const auto first = Draws(a, 100);
    EXPECT_EQ(Draws(b, 100), first);
    a.InitState(1234);  // restarts
    EXPECT_EQ(Draws(a, 100), first);
    b.InitState(1235);
    EXPECT_NE(Draws(b, 100), first);
}

TEST(Random, UnseededGeneratorsStartDifferently) {
    Random a, b;
    // Without InitState each generator has to find its own start.
    EXPECT_NE(Draws(a, 10), Draws(b, 10));
}
