// A point cloud as a glTF model of one point primitive with a generated
// technique (coloured per point or by one colour, lit by its normals when it
// has them), so that it is built by the same stages as every other model and
// reaches the library as a point-cloud sub-mesh.
#pragma once

#include "TileContent.h"

#include "gltf/Model.h"

namespace tiles {

// Every point carries a batch id ("_BATCHID"): its feature, or its own
// number when the cloud has no batch ids, so that styling always applies.
gltf::Model PointCloudModel(const PointCloud& cloud, const std::string& name);

// The spacing of the points as the era's client estimated it for a tile
// without a geometric error: the side of the cube each point would fill of
// the sphere about the cloud. 0 for no points.
double PointSpacing(const PointCloud& cloud);

// The size of the points: with `attenuation` (a length in metres times the
// viewport's pixels per unit of view slope) a point covers that length at
// its depth, from 1 to `size` pixels; with 0, `size` pixels.
void SetPointSizes(gltf::Model& model, double attenuation, double size);

// The material the generated model draws with.
constexpr const char* kPointMaterialId = "points";

} // namespace tiles
