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

    static constexpr size_t kElsewhere = size_t(-1);
    // The place of `p` in `placed` when it is one of its elements (the same
    // node is found there at another moment), else kElsewhere.
    size_t IndexOf(const PlacedNode& p) const
    {
        if (placed.empty() || &p < placed.data() || &p >= placed.data() + placed.size())
            return kElsewhere;
        return size_t(&p - placed.data());
    }
    // The node at `index` of `placed`, or `fallback` for one from elsewhere.
    const PlacedNode& At(size_t index, const PlacedNode& fallback) const
    {
        return index < placed.size() ? placed[index] : fallback;
    }
};

// Without `seconds` the file's static transforms stand.
ScenePose PoseScene(const Model& model, std::optional<double> seconds);

} // namespace gltf
