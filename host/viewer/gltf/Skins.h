// Skinning on the host's side: which node each joint name stands for, the
// joint matrices a skinned node's vertex program blends, and the skinned
// positions (for framing the view).
#pragma once

#include "Model.h"
#include "SceneGraph.h"
#include "Transforms.h"

#include <string>
#include <vector>

namespace gltf {

// For each of the skin's joint names, the node it stands for, seen from a
// node the skin deforms: searched under the node's skeletons first, then
// among all nodes; null where no node carries the name. Costs one walk of the
// skeletons and at most one pass over the nodes, whatever the joint count.
std::vector<const Node*> FindJoints(const Model& model, const Node& skinned, const Skin& skin);

// For each joint j of the node's skin:
//   inverse(world of the skinned node) * world of joint j * inverseBindMatrix j * bindShapeMatrix,
// so that the vertex program's model-view places the blended result.
std::vector<Matrix> JointMatrices(const Model& model, const Node& skinned, const Matrix& skinnedWorld,
                                  const NodeWorlds& worlds);

// A primitive's POSITION blended by its JOINT and WEIGHT attributes with
// `joints`; the plain positions when it has neither. Joint numbers beyond
// the list count as no joint.
std::vector<Vector3> SkinnedPositions(const Model& model, const Primitive& primitive,
                                      const std::vector<Matrix>& joints);

} // namespace gltf
