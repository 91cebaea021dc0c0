// The scene at the moment the picture shows: placed as the file stands, and
// placed with the animations sampled at that moment (the same list of nodes
// in the same order), with every node's world transform then.
#pragma once

#include "Animation.h"
#include "SceneGraph.h"

#include <optional>
#include <vector>

namespace gltf {

struct ScenePose {
    std::vector<PlacedNode> asFiled; // the file's static transforms
    NodeLocals animated;             // the animated nodes' locals; empty without a moment
    std::vector<PlacedNode> placed;  // at the moment shown
    NodeWorlds worlds;               // every node's world at the moment shown

    const Matrix& Local(const Model& model, const std::string& nodeId) const
    {
        return LocalOf(model, nodeId, &animated);
    }
};

// Without `seconds` the file's static transforms stand.
ScenePose PoseScene(const Model& model, std::optional<double> seconds);

} // namespace gltf
