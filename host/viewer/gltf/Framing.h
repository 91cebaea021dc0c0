// The points a view must take in to show the whole scene: the corners of
// each placed primitive's bounds, or, for a skinned node, its skinned
// vertices, all in world coordinates.
#pragma once

#include "SceneGraph.h"
#include "Transforms.h"

#include <vector>

namespace gltf {

std::vector<Vector3> FramePoints(const Model& model, const std::vector<PlacedNode>& placed, const NodeWorlds& worlds);

} // namespace gltf
