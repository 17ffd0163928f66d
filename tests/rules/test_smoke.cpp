#include <gtest/gtest.h>

#include "platform/random.h"

// The generator is ours: a seed gives the same numbers everywhere.
TEST(Rng, SameSeedSameSequenceAndRangesHold) {
    plat::Rng a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const auto x = a.range(-3, 5);
        EXPECT_EQ(x, b.range(-3, 5));
        EXPECT_GE(x, -3);
        EXPECT_LE(x, 5);
    }
}
