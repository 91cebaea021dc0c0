#include "textures/NearestPowerOfTwo.h"

#include <climits>
#include <cmath>

int NearestPowerOfTwo(int n)
{
    if (n < 1)
        return 1;
    // The exponent may come out one too small for an exact power of two;
    // the comparison below then picks the upper power, which is n itself.
    const int exponent = static_cast<int>(std::log10(static_cast<double>(n)) / std::log10(2.0));
    const long long lower = 1LL << exponent;
    const long long upper = lower * 2;
    const long long nearest = (n - lower <= upper - n) ? lower : upper;
    // Above 2^30 the upper power does not fit an int.
    return nearest > INT_MAX ? static_cast<int>(lower) : static_cast<int>(nearest);
}

int NearestPowerOfTwoOfSize(std::uint32_t size)
{
    return NearestPowerOfTwo(size > INT_MAX ? INT_MAX : static_cast<int>(size));
}
