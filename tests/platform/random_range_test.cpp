// The engine's random ranges: a seed replays the same numbers in every
// build, whichever standard library it uses.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "test_support.h"

namespace tidy::test {
namespace {

struct IntRange {
    const char* name;
    int min, maxExclusive;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

#ifdef __GLIBCXX__
// The numbers drawn before the engine wrote its own mapping (GCC's
// distribution), so that recorded seeds keep their games.
TEST_P(RandomIntRange, DrawsWhatGccsDistributionDraws) {
    const IntRange& r = GetParam();
    TempDir dir;
    auto engine = MakeEngine(Fixture("core"), dir.str(), 1234);
    std::mt19937_64 reference(1234);
    std::uniform_int_distribution<int> d(r.min, r.maxExclusive - 1);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(engine->RandomRange(r.min, r.maxExclusive), d(reference)) << "draw " << i;
}
#endif

TEST_P(RandomIntRange, StaysInsideTheRange) {
    const IntRange& r = GetParam();
    TempDir dir;
    auto engine = MakeEngine(Fixture("core"), dir.str(), 99);
    for (int i = 0; i < 2000; ++i) {
        int v = engine->RandomRange(r.min, r.maxExclusive);
        ASSERT_GE(v, r.min);
        ASSERT_LT(v, r.maxExclusive);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRange{"Anchors", 0, 48}, IntRange{"OneValue", 5, 6},
                                           IntRange{"Negative", -10, -3}, IntRange{"AcrossZero", -7, 8},
                                           IntRange{"Widest", INT_MIN, INT_MAX},
                                           IntRange{"NotAPowerOfTwo", 0, 1000000007}),
                         CaseName{});

#ifdef __GLIBCXX__
TEST(RandomFloatRange, DrawsWhatGccsDistributionDraws) {
    TempDir dir;
    auto engine = MakeEngine(Fixture("core"), dir.str(), 77);
    std::mt19937_64 reference(77);
    for (auto [lo, hi] : std::vector<std::pair<float, float>>{{0, 360}, {-1.5f, 2.5f}, {0, 1}}) {
        std::uniform_real_distribution<float> d(lo, hi);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(engine->RandomRange(lo, hi), d(reference)) << lo << ".." << hi;
    }
}
#endif

// The first draws of one seed, written down: any build that draws others
// would replay a different game.
TEST(RandomRange, ASeedDrawsTheRecordedNumbers) {
    TempDir dir;
    auto engine = MakeEngine(Fixture("core"), dir.str(), 7);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(engine->RandomRange(0, 48));
    float f = engine->RandomRange(0.0f, 360.0f);
    EXPECT_EQ(ints, (std::vector<int>{36, 45, 5, 42, 6, 2, 39, 43}));
    EXPECT_FLOAT_EQ(f, 92.5769043f);
}

}  // namespace
}  // namespace tidy::test
