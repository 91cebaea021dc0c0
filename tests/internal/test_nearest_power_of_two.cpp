// The nearest power of two, ties going to the smaller one.
#include "textures/NearestPowerOfTwo.h"

#include <gtest/gtest.h>

namespace {

// Checks NearestPowerOfTwo with a table, with the exact powers, with a rule applied to every value
// up to 70000, and at the limits of int. Ties go down: 384 lies midway between 256 and 512 and
// gives 256, while 385 gives 512.
TEST(NearestPowerOfTwo, Table)
{
    struct Case {
        int n, expected;
    } cases[] = {
        {1, 1},    {2, 2},    {3, 2},     {4, 4},      {5, 4},       {6, 4},      {7, 8},      {12, 8},
        {24, 16},  {48, 32},  {96, 64},   {100, 128},  {200, 256},   {300, 256},  {384, 256},  {385, 512},
        {1000, 1024}, {1023, 1024}, {1536, 1024}, {1537, 2048}, {3000, 2048}, {65535, 65536},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestPowerOfTwo(c.n), c.expected) << c.n;
}

TEST(NearestPowerOfTwo, EveryPowerMapsToItself)
{
    for (int exponent = 0; exponent <= 30; ++exponent)
        EXPECT_EQ(NearestPowerOfTwo(1 << exponent), 1 << exponent) << exponent;
}

TEST(NearestPowerOfTwo, EveryValueLiesBetweenItsNeighbouringPowers)
{
    for (int n = 1; n <= 70000; ++n) {
        const int nearest = NearestPowerOfTwo(n);
        ASSERT_EQ(nearest & (nearest - 1), 0) << n;
        // The neighbours are derived from the result: for 7 it is 8, so lower is 4 and upper 8,
        // and 7 - 4 > 8 - 7 confirms 8.
        const long long lower = nearest <= n ? nearest : nearest / 2;
        const long long upper = lower * 2;
        const long long expected = (n - lower <= upper - n) ? lower : upper;
        ASSERT_EQ(nearest, expected) << n;
    }
}

TEST(NearestPowerOfTwo, SizesOutsideItsRange)
{
    EXPECT_EQ(NearestPowerOfTwo(0), 1);
    EXPECT_EQ(NearestPowerOfTwo(-5), 1);
    // The largest power an int can hold is the upper limit.
    EXPECT_EQ(NearestPowerOfTwo(2147483647), 1 << 30) << "2^31 does not fit";
}

} // namespace
