// Whether numbers read as doubles survive the engine's single precision:
// the engine keeps transforms, bounds and uniform values as floats, and a
// double beyond a float's range becomes infinite there.
#pragma once

#include "Model.h"

#include <cfloat>
#include <cmath>

namespace gltf {

inline bool FitsSinglePrecision(double value)
{
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

// Whether a length survives the engine squaring it in single precision, as
// it does to take a vector's length or a distance.
inline bool FitsSquaredInSinglePrecision(double value)
{
    return FitsSinglePrecision(value) && FitsSinglePrecision(value * value);
}

// Every entry, and each axis's squared length (the engine takes the scale
// as its root, computed in single precision), within single precision.
inline bool FitsSinglePrecision(const Matrix& m)
{
    for (double entry : m)
        if (!FitsSinglePrecision(entry))
            return false;
    for (int axis = 0; axis < 3; ++axis) {
        const double x = m[axis * 4], y = m[axis * 4 + 1], z = m[axis * 4 + 2];
        if (!FitsSinglePrecision(x * x + y * y + z * z))
            return false;
    }
    return true;
}

} // namespace gltf
