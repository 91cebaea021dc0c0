// Box buildings as a batched model: one primitive with a colour and a batch
// id per vertex, one feature per box, its name and height in the batch table.
#pragma once

#include "TileFiles.h"

#include <array>
#include <string>
#include <vector>

namespace examples {

struct Block {
    float x, z;          // centre on the glTF ground plane (Y up)
    float width, depth, height;
    std::array<float, 3> colour;
    std::string name;
};

// Boxes standing on the ground (y = 0), as binary glTF 1.0.
Bytes BlocksGlb(const std::vector<Block>& blocks);
// The batch table of blocks: names as JSON, heights in the binary body.
Table BlocksBatchTable(const std::vector<Block>& blocks);
// A batched model of the blocks placed at `rtc` (Z up).
Bytes BlocksB3dm(const std::vector<Block>& blocks, const std::array<float, 3>& rtc);

} // namespace examples
