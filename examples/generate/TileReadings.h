// Tiles in the forms the producers of the 3D Tiles 1.0 era wrote them, one
// per form the viewer reads: each a small case for its tests and a seed for
// the tile fuzz targets.
#pragma once

#include <filesystem>

namespace examples {

// box-float.b3dm and box-oct.b3dm: one lit box, its normals as floats and
// oct-encoded into two bytes that its own shader decodes (positions
// quantized); legacy-body.b3dm: the float box with its container's body
// buffer under the draft extension's id; gltf08.b3dm: the float box in
// glTF 0.8's forms; hierarchy.b3dm and hierarchy-early.b3dm: a batch table's
// class hierarchy in its extension and in the early HIERARCHY;
// vertex-colours.b3dm: a common-material box coloured per vertex; siblings/: tiles whose glTF names
// a file in a sibling folder of the tile, and beyond the tileset; v11/: a
// 3D Tiles 1.1 tileset of glTF 1.0 and 2.0 tiles; rtc/: CESIUM_RTC in glTF
// 1.0 and 2.0 tiles; plane.pnts and plane-draco.pnts: a plane of coloured
// points with a per-point batch table, in plain tables and as a Draco bitstream.
void WriteTileReadings(const std::filesystem::path& folder);

} // namespace examples
