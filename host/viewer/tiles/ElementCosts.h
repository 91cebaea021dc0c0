// What one instance or one point of a tile costs on its whole road: its
// values decoded, its placement or vertex made for the model, the stages'
// copies and the engine's buffers. Charged to the run's budget from the
// count a tile states, before any of it is decoded: a gzip of half a
// megabyte can state forty million instances.
#pragma once

#include "gltf/Resources.h"

#include <cstdint>
#include <string>

namespace tiles {

// Measured on the viewer's peak memory, above a tile of one instance:
// 200,000 and 500,000 instances of a two-primitive tree (3.2 and 3.1 KB each:
// their records, the engine's instance buffers and the driver's copies as it
// draws), points with positions only.
constexpr std::uint64_t kBytesPerInstance = 3400;
constexpr std::uint64_t kBytesPerPoint = 480;

// Throws LoadError naming `file` when `count` elements of `bytesEach` pass
// the budget; `what` names them ("instances").
inline void ChargeElements(gltf::ReadBudget* budget, const std::string& file, std::uint64_t count,
                           std::uint64_t bytesEach, const char* what)
{
    if (budget)
        budget->Take(count * bytesEach, file, std::to_string(count) + " " + what + " (decoded and drawn)");
}

} // namespace tiles
