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

// Every entry, and the length of each axis (the scale the engine takes from
// it), within single precision.
inline bool FitsSinglePrecision(const Matrix& m)
{
    for (double entry : m)
        if (!FitsSinglePrecision(entry))
            return false;
    for (int axis = 0; axis < 3; ++axis)
        if (!FitsSinglePrecision(std::hypot(m[axis * 4], m[axis * 4 + 1], m[axis * 4 + 2])))
            return false;
    return true;
}

} // namespace gltf
