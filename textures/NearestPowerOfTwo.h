// The power of two nearest to a size; a tie goes to the smaller power.
#pragma once

#include <cstdint>

// For n >= 1: 3 -> 2, 5 -> 4, 7 -> 8, 300 -> 256; powers of two map to
// themselves. Sizes below 1 give 1.
int NearestPowerOfTwo(int n);

// The same for an image size, which the engine keeps unsigned: sizes beyond
// the range of an int count as the largest int.
int NearestPowerOfTwoOfSize(std::uint32_t size);
