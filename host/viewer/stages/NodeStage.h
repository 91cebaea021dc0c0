// The scene's nodes become entities: each node that shows a mesh gets an
// object node on its layer (one layer per root node of the scene, or the one
// layer of a tile), placed by the file's transform (after the model's place
// in the viewer's frame), with an object identifier counting from 1. When the
// scene is shown at a moment of its animations, the moved nodes then go to
// their new places through UpdateEntity, as a host animating a drawing does.
#pragma once

#include "MeshStage.h"
#include "Names.h"
#include "Notes.h"

#include "gltf/ScenePose.h"
#include "gltf/Transforms.h"

#include <string>

namespace viewer {

struct PlacementSummary {
    size_t entities = 0;
    size_t moved = 0;                // object nodes moved to their animated place
};

// Where a model's scene goes: `base` takes its coordinates into the viewer's
// frame; `layer`, when given, takes every entity, named apart from other
// models' by the model's stem.
struct NodePlacement {
    gltf::Matrix base = gltf::kIdentity;
    std::string layer;
};

// A placement the library refuses because the node's transform lies beyond
// single precision is the model's fault: a ViewerError of bad input naming
// the node and `file`.
// The instance count of the node's entities: one entity draws every
// hardware instance of its node.
int InstanceCount(const gltf::Node& node);

PlacementSummary PlaceNodes(const std::string& file, const gltf::ScenePose& pose, const Names& names, Notes& notes,
                            MeshStage& meshes);
// The same for one model of several: object identifiers go on from `objectId`.
PlacementSummary PlaceNodes(const std::string& file, const gltf::ScenePose& pose, const Names& names, Notes& notes,
                            MeshStage& meshes, const NodePlacement& placement, unsigned& objectId);

// Moves each object node whose world in `now` differs from `before` (the
// same list of placed nodes at the moment the entities show) through
// UpdateEntity; returns how many moved. Refusals as for PlaceNodes.
size_t MoveNodes(const std::string& file, const std::vector<gltf::PlacedNode>& before, const gltf::ScenePose& now,
                 const Names& names, const NodePlacement& placement);

} // namespace viewer
