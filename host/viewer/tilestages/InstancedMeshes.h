// An instanced model's meshes as instanced sub-meshes: for every node that
// shows a mesh, one shader mesh whose sub-meshes carry each instance's
// placement (three rows of its matrix) and batch id as per-instance
// streams, drawn by one entity with the instance count, so that all
// instances of a primitive are one draw call.
#pragma once

#include "stages/MaterialStage.h"
#include "stages/Names.h"
#include "stages/Notes.h"
#include "stages/SceneModel.h"

#include "gltf/Model.h"
#include "gltf/ScenePose.h"

#include <string>
#include <vector>

namespace tileview {

using viewer::BuiltCounts;

struct InstancePlacements {
    std::vector<gltf::Matrix> transforms; // per instance, in the entity's frame
    std::vector<std::uint32_t> batchIds;  // per instance; empty: the instance's number
};

// `model` has been prepared for instancing (tiles::PrepareForInstancing);
// `pose` is its scene as placed.
BuiltCounts BuildInstancedModel(const gltf::Model& model, const viewer::Names& names, viewer::Notes& notes,
                                viewer::MaterialStage& materials, const gltf::ScenePose& pose,
                                const InstancePlacements& instances,
                                const gltf::Matrix& entityTransform, const std::string& layer, unsigned& objectId);

} // namespace tileview
