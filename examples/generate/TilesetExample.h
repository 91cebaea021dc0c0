// The 3D Tiles example: a small tileset exercising every tile format, and
// the check tiles the viewer's tests render.
#pragma once

#include <filesystem>

namespace examples {

// examples/tileset: a batched city block with a batch table, instanced
// trees, a point cloud with quantized positions, oct-encoded normals and
// RGB565 colours, a composite park, a low-detail root that its children
// replace, and an external tileset holding early-layout and gzip tiles.
void WriteTilesetExample(const std::filesystem::path& folder);

// forest.i3dm (10,000 instances of one tree) and rgb565.pnts (four
// quadrants of pure RGB565 colours, unlit).
void WriteTileChecks(const std::filesystem::path& folder);

} // namespace examples
