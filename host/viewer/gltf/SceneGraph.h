// The scene to show as a flat list of placed nodes: every node reachable
// from the scene's roots with its world transform, the top-level node it
// hangs under (its layer) and a scene-wide unique name.
#pragma once

#include "Animation.h"
#include "Model.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace gltf {

struct PlacedNode {
    const Node* node = nullptr;
    Matrix world = kIdentity;
    std::string root;       // id of the scene root it descends from
    std::string uniqueName; // the node's id; a suffix when reached twice
};

// The roots shown: the default scene's nodes, else the first scene's, else
// every node that no other node names as a child.
std::vector<std::string> SceneRoots(const Model& model);

// Depth first, parents before children, in the file's order. The CESIUM_RTC
// centre, when present, moves every root by that offset. Nodes in
// `animated` take the local transform given there instead of their own.
std::vector<PlacedNode> PlaceScene(const Model& model, const NodeLocals* animated = nullptr);

// A node's local transform: animated, or the file's.
const Matrix& LocalOf(const Model& model, const std::string& nodeId, const NodeLocals* animated);

// Node id -> world transform.
using NodeWorlds = std::unordered_map<std::string, Matrix>;

// The world transform of every node: where the scene places it first, or,
// for a node outside the scene (a joint hierarchy of its own), through its
// chain of parents.
NodeWorlds WorldsOf(const Model& model, const std::vector<PlacedNode>& placed, const NodeLocals* animated);

// Axis-aligned bounds of every placed mesh's POSITION data (from accessor
// min/max when given), in world coordinates; false when the scene has none.
bool SceneBounds(const Model& model, const std::vector<PlacedNode>& placed, std::array<double, 3>& min,
                 std::array<double, 3>& max);

// Bounds of one accessor's first three components, in its own coordinates.
bool AccessorBounds(const Model& model, const Accessor& accessor, std::array<double, 3>& min,
                    std::array<double, 3>& max);

} // namespace gltf
