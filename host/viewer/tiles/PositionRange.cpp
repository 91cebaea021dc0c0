/*
 * Checks decoded coordinates one by one; dividing the index by 3 gives the element's number, so
 * index 7 reports element 2.
 */
#include "PositionRange.h"

#include "gltf/LoadError.h"
#include "gltf/SinglePrecision.h"

namespace tiles {

void RequirePositionsInSinglePrecision(const std::vector<double>& xyz, const std::string& file, const std::string& what)
{
    for (size_t i = 0; i < xyz.size(); ++i)
        if (!gltf::FitsSinglePrecision(xyz[i]))
            throw gltf::LoadError(file, what + " " + std::to_string(i / 3) + " lies beyond single precision");
}

} // namespace tiles
