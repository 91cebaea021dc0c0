#include "Skins.h"

#include "Accessors.h"

#include <algorithm>
#include <unordered_map>

namespace gltf {

namespace {

// Fills `found[j]` for each joint name not found yet with the first node
// under `rootId` that carries it, in the order the search always used: depth
// first without recursion (joint hierarchies may be deep), the last child
// first. One walk of the subtree serves every joint name.
void FindUnder(const Model& model, const std::string& rootId,
               const std::unordered_map<std::string, std::vector<size_t>>& wanted, std::vector<const Node*>& found)
{
    std::vector<const Node*> pending{model.nodes.Find(rootId)};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        const auto joints = wanted.find(node->jointName);
        if (joints != wanted.end())
            for (size_t j : joints->second)
                if (!found[j])
                    found[j] = node;
        for (const std::string& child : node->children)
            pending.push_back(model.nodes.Find(child));
    }
}

std::vector<float> ReadAttribute(const Model& model, const Primitive& primitive, const char* semantic,
                                 size_t& components)
{
    components = 0;
    const std::string* id = primitive.Attribute(semantic);
    if (!id)
        return {};
    const Accessor& accessor = *model.accessors.Find(*id);
    components = static_cast<size_t>(accessor.components);
    return ReadFloats(model, accessor);
}

} // namespace

std::vector<const Node*> FindJoints(const Model& model, const Node& skinned, const Skin& skin)
{
    std::unordered_map<std::string, std::vector<size_t>> wanted;
    for (size_t j = 0; j < skin.jointNames.size(); ++j)
        wanted[skin.jointNames[j]].push_back(j);
    std::vector<const Node*> found(skin.jointNames.size(), nullptr);
    for (const std::string& root : skinned.skeletons)
        FindUnder(model, root, wanted, found);
    if (std::find(found.begin(), found.end(), nullptr) == found.end())
        return found;
    for (const Node& node : model.nodes) {
        const auto joints = wanted.find(node.jointName);
        if (joints != wanted.end())
            for (size_t j : joints->second)
                if (!found[j])
                    found[j] = &node;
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
        const Node& joint = *joints[j];
        Matrix bind{};
        for (size_t k = 0; k < 16; ++k)
            bind[k] = inverseBind[j * 16 + k];
        out.push_back(Multiply(Multiply(Multiply(toSkinned, worlds.at(joint.id)), bind), skin.bindShapeMatrix));
    }
    return out;
}

std::vector<Vector3> SkinnedPositions(const Model& model, const Primitive& primitive,
                                      const std::vector<Matrix>& joints)
{
    size_t pc = 0, jc = 0, wc = 0;
    const std::vector<float> positions = ReadAttribute(model, primitive, "POSITION", pc);
    const std::vector<float> numbers = ReadAttribute(model, primitive, "JOINT", jc);
    const std::vector<float> weights = ReadAttribute(model, primitive, "WEIGHT", wc);
    const size_t count = pc >= 3 ? positions.size() / pc : 0;
    std::vector<Vector3> out;
    out.reserve(count);
    const bool skinned = jc > 0 && wc > 0 && !joints.empty();
    for (size_t v = 0; v < count; ++v) {
        const Vector3 p{positions[v * pc], positions[v * pc + 1], positions[v * pc + 2]};
        if (!skinned) {
            out.push_back(p);
            continue;
        }
        Vector3 blended{0, 0, 0};
        for (size_t k = 0; k < std::min(jc, wc); ++k) {
            const double weight = weights[v * wc + k];
            const float number = numbers[v * jc + k];
            if (weight == 0 || !(number >= 0) || number >= float(joints.size()))
                continue;
            const Vector3 moved = TransformPoint(joints[static_cast<size_t>(number)], p);
            for (size_t c = 0; c < 3; ++c)
                blended[c] += weight * moved[c];
        }
        out.push_back(blended);
    }
    return out;
}

} // namespace gltf
