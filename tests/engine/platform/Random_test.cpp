#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace qv {
namespace {

// Reference values, computed outside this code from the published algorithms
// (splitmix64 seeding, xoshiro256**, rejection of the biased top block): the sequences of a
// seed must be the same on every machine, as replays and tests rely on them.
TEST(Random, SeedGivesTheSameSequenceEverywhere) {
    Random r(42);
    EXPECT_EQ(r.next(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(r.next(), 0x6104d9866d113a7eull);
    EXPECT_EQ(r.next(), 0xae17533239e499a1ull);
    EXPECT_EQ(r.next(), 0xecb8ad4703b360a1ull);

    r.seed(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(r.randomInt(0, 600));
    EXPECT_EQ(ints, (std::vector<int>{426, 309, 19, 252, 315, 201}));

    r.seed(7);
    EXPECT_EQ(r.randomInt(INT_MIN, INT_MAX), -822512038);
    EXPECT_EQ(r.randomInt(INT_MIN, INT_MAX), -817353518);
    EXPECT_EQ(r.randomInt(INT_MIN, INT_MAX), 355236246);

    r.seed(42);
    EXPECT_EQ(r.random01(), 1406987 / 16777216.0f);
    EXPECT_EQ(r.random01(), 6358233 / 16777216.0f);
}

TEST(Random, ReseedingRepeatsAndOtherSeedsDiffer) {
    Random a(2024), b(2024), c(2025);
    for (int i = 0; i < 100; ++i) {
        const int x = a.randomInt(0, 1000000);
        EXPECT_EQ(x, b.randomInt(0, 1000000));
    }
    a.seed(2024);
    c.seed(2025);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += a.next() == c.next();
    EXPECT_EQ(same, 0);
    // The process-wide instance can be fixed too.
    Random::getInstance().seed(5);
    Random copy(5);
    EXPECT_EQ(Random::getInstance().next(), copy.next());
}

TEST(Random, IntegersStayInTheInclusiveRangeAndReachBothEnds) {
    struct Case {
        int a, b;
    } cases[] = {{0, 600},
                 {500, 600},
                 {-360, 360},
                 {0, 1},
                 {5, 5},
                 {3, -3},
                 {INT_MIN, INT_MIN + 2},
                 {INT_MAX - 2, INT_MAX},
                 {INT_MIN, INT_MAX}};
    Random r(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
        const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 20000; ++i) {
            const int x = r.randomInt(c.a, c.b);
            ASSERT_GE(x, lo);
            ASSERT_LE(x, hi);
            sawLo |= x == lo;
            sawHi |= x == hi;
        }
        if (static_cast<long long>(hi) - lo <= 1000) {
            EXPECT_TRUE(sawLo);
            EXPECT_TRUE(sawHi);
        }
    }
}

TEST(Random, IntegersAreEvenlySpread) {
    Random r(99);
    // A range that does not divide 2^64, so plain modulo would be biased (if only a little).
    int counts[7] = {};
    const int draws = 70000;
    for (int i = 0; i < draws; ++i) ++counts[r.randomInt(0, 6)];
    for (int c : counts) EXPECT_NEAR(c, draws / 7, draws / 7 / 20);  // within 5 %
}

TEST(Random, FloatsStayInTheHalfOpenRange) {
    Random r(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float u = r.random01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        const float f = r.randomFloat(-2.5f, 7.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LT(f, 7.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);

    EXPECT_EQ(r.randomFloat(4.0f, 4.0f), 4.0f);
    // A range one step wide holds only its lower end; rounding must not produce the upper.
    const float next = std::nextafter(1.0f, 2.0f);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(r.randomFloat(1.0f, next), 1.0f);
    // Large magnitudes where a + (b - a) * u rounds up to b for u close to 1.
    for (int i = 0; i < 100000; ++i) ASSERT_LT(r.randomFloat(1e7f, 1e7f + 4.0f), 1e7f + 4.0f);
}

}  // namespace
}  // namespace qv
