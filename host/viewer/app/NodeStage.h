// The scene's nodes become entities: each node that shows a mesh gets an
// object node on its layer (one layer per root node of the scene), placed by
// its world transform, with an object identifier counting from 1.
#pragma once

#include "MeshStage.h"
#include "Names.h"
#include "Notes.h"

#include "gltf/SceneGraph.h"

#include <string>
#include <vector>

namespace viewer {

struct PlacementSummary {
    size_t entities = 0;
    std::vector<std::string> layers; // in scene order
};

PlacementSummary PlaceNodes(const std::vector<gltf::PlacedNode>& placed, const Names& names,
                            Notes& notes, MeshStage& meshes);

} // namespace viewer
