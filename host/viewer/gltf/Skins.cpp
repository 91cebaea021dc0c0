/*
 * Finds the nodes that act as a skin's joints, builds one matrix per joint, and blends vertex
 * positions with those matrices. All steps share one order: entry j of the skin's jointNames, of
 * FindJoints' result, of the inverse bind data and of the matrices is the same joint, and JOINT
 * values index that order. The matrices depend on the worlds passed in, so a new pose needs new
 * ones.
 */
#include "Skins.h"

#include "Accessors.h"

#include <algorithm>
#include <unordered_map>

namespace gltf {

namespace {

using WantedJoints = std::unordered_map<std::string, std::vector<size_t>>;

// Gives `node` the joints that want its joint name and have no node yet.
void Claim(const Node& node, const WantedJoints& wanted, std::vector<const Node*>& found)
{
    const auto joints = wanted.find(node.jointName);
    if (joints == wanted.end())
        return;
    // Two joints may want the same name, and both then get this node. A joint that has a node
    // keeps it, so the first one visited wins.
    for (size_t j : joints->second)
        if (!found[j])
            found[j] = &node;
}

// Fills `found[j]` for each joint name not found yet with the first node
// under `rootId` that carries it, in the order the search always used: depth
// first without recursion (joint hierarchies may be deep), the last child
// first. One walk of the subtree serves every joint name.
void FindUnder(const Model& model, const std::string& rootId, const WantedJoints& wanted,
               std::vector<const Node*>& found)
{
    std::vector<const Node*> pending{model.nodes.Find(rootId)};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        Claim(*node, wanted, found);
        for (const std::string& child : node->children)
            pending.push_back(model.nodes.Find(child));
    }
}

} // namespace

std::vector<const Node*> FindJoints(const Model& model, const Node& skinned, const Skin& skin)
{
    WantedJoints wanted;
    for (size_t j = 0; j < skin.jointNames.size(); ++j)
        wanted[skin.jointNames[j]].push_back(j);
    std::vector<const Node*> found(skin.jointNames.size(), nullptr);
    for (const std::string& root : skinned.skeletons)
        FindUnder(model, root, wanted, found);
    // The search of the whole model fills only joints still missing, so nodes under the skeletons
    // take precedence. A name that no node carries leaves null in its place.
    if (std::find(found.begin(), found.end(), nullptr) == found.end())
        return found;
    for (const Node& node : model.nodes) {
        Claim(node, wanted, found);
    }
    return found;
}

std::vector<Matrix> JointMatrices(const Model& model, const Node& skinned, const Matrix& skinnedWorld,
                                  const NodeWorlds& worlds)
{
    const Skin& skin = *model.skins.Find(skinned.skin);
    const std::vector<float> inverseBind = ReadFloats(model, *model.accessors.Find(skin.inverseBindMatrices));
    const Matrix toSkinned = Inverse(skinnedWorld);
    std::vector<Matrix> out;
    out.reserve(skin.jointNames.size());
    const std::vector<const Node*> joints = FindJoints(model, skinned, skin);
    for (size_t j = 0; j < joints.size(); ++j) {
        // Each joint must have been found by now, and worlds must hold its node, or at() throws.
        const Node& joint = *joints[j];
        Matrix bind{};
        // Sixteen values per joint: joint 2 starts at value 32.
        for (size_t k = 0; k < 16; ++k)
            bind[k] = inverseBind[j * 16 + k];
        // Applied from right to left: bind shape, inverse bind, the joint's world, then back into
        // the skinned node's space, so that the node's own world can still be applied afterwards.
        out.push_back(Multiply(Multiply(Multiply(toSkinned, worlds.at(joint.id)), bind), skin.bindShapeMatrix));
    }
    return out;
}

std::vector<Vector3> SkinnedPositions(const Model& model, const Primitive& primitive,
                                      const std::vector<Matrix>& joints)
{
    const AttributeStream positions = ReadAttribute(model, primitive, "POSITION");
    const AttributeStream numbers = ReadAttribute(model, primitive, "JOINT");
    const AttributeStream weights = ReadAttribute(model, primitive, "WEIGHT");
    const size_t pc = positions.components, jc = numbers.components, wc = weights.components;
    const size_t count = pc >= 3 ? positions.values.size() / pc : 0;
    std::vector<Vector3> out;
    out.reserve(count);
    const bool skinned = jc > 0 && wc > 0 && !joints.empty();
    for (size_t v = 0; v < count; ++v) {
        const Vector3 p{positions.values[v * pc], positions.values[v * pc + 1], positions.values[v * pc + 2]};
        if (!skinned) {
            out.push_back(p);
            continue;
        }
        Vector3 blended{0, 0, 0};
        for (size_t k = 0; k < std::min(jc, wc); ++k) {
            const double weight = weights.values[v * wc + k];
            const float number = numbers.values[v * jc + k];
            // Written as !(number >= 0), the test refuses NaN as well as negatives before the cast
            // to an index. With 3 joints, 2 is accepted and 3 is skipped.
            if (weight == 0 || !(number >= 0) || number >= float(joints.size()))
                continue;
            const Vector3 moved = TransformPoint(joints[static_cast<size_t>(number)], p);
            for (size_t c = 0; c < 3; ++c)
                blended[c] += weight * moved[c];
        }
        // Weights are used as given: 0.5 and 0.5 on moved x values 2 and 6 give 4. A vertex whose
        // influences are all skipped ends at the origin.
        out.push_back(blended);
    }
    return out;
}

} // namespace gltf
