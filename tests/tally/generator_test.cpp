// The generator's sequence: scrambled files and tutorials depend on it.
#include <gtest/gtest.h>

#include <cstdint>

#include "model/generator.h"

namespace {

// Saves the generator's two globals, the state and the seeded flag, before each test and puts them
// back afterwards, so a test can set any state without changing the draws of tests that run later.
struct Generator : ::testing::Test {
    int32_t saved_seed = 0;
    unsigned char saved_seeded = 0;
    void SetUp() override {
        saved_seed = rand_seed;
        saved_seeded = rand_seeded;
    }
    void TearDown() override {
        rand_seed = saved_seed;
        rand_seeded = saved_seeded;
    }
};

// The state is checked after each draw as well as the value, because a small bound hides most of
// it: 67123115 and 65802416 both give 6.
TEST_F(Generator, KnownSequenceFromASetState) {
    rand_seed = 1234;
    rand_seeded = 1;
    struct {
        int32_t state;
        int value;
    } steps[] = {{67123115, 6}, {65802416, 6}, {22423537, 2}};
    for (auto &s : steps) {
        EXPECT_EQ(random_below(10), s.value);
        EXPECT_EQ(rand_seed, s.state);
    }
}

TEST_F(Generator, SplitMultiplicationMatchesWideArithmetic) {
    // Products reach nearly 10^16, far past 32 bits, so the expected value is computed in 64 bits.
    const int32_t values[] = {0, 1, 9999, 10000, 31415821, 67123115, 99999999, 12345678, 50000000};
    for (int32_t a : values)
        for (int32_t b : values)
            EXPECT_EQ(mul_mod_1e8(a, b), (int32_t)((int64_t)a * b % 100000000)) << a << " x " << b;
}

TEST_F(Generator, SameStateSameDrawsWithinBounds) {
    int first[50];
    rand_seed = 77;
    rand_seeded = 1;
    for (int &v : first) v = random_below(254);
    // The seeded flag is still 1, so this draw continues from 77 and doesn't take a new seed.
    rand_seed = 77;
    for (int v : first) {
        int again = random_below(254);
        EXPECT_EQ(again, v);
        EXPECT_GE(again, 0);
        EXPECT_LT(again, 254);
    }
    EXPECT_EQ(random_below(0), 0);
    EXPECT_EQ(random_below(1), 0);
}

TEST_F(Generator, FirstDrawSeedsFromTheClockUnlessSeeded) {
    rand_seeded = 0;
    // A negative state can't pass the range checks below unless the draw replaces it.
    rand_seed = -5;
    random_below(10);
    EXPECT_EQ(rand_seeded, 1);
    EXPECT_GE(rand_seed, 0);
    EXPECT_LT(rand_seed, 100000000);
}

} // namespace
