/*
 * Writes the document's skins into the 1.0 model and ties the nodes to them. ConvertSkins makes
 * two passes: the first builds each skin's joint names and matrices and marks the joint nodes, the
 * second gives each skinned node its skin id and skeleton root. It finds nodes through nodeIds and
 * uses the result unchecked, so each node must already be in model.nodes under exactly these ids.
 */
#include "Skins.h"

#include "AccessorData.h"

#include "gltf/LoadError.h"

namespace gltf2 {

namespace {

using gltf::LoadError;

// The name depends on the node index alone, so a node that is a joint of several skins gets the
// same jointName each time.
std::string JointName(int node)
{
    return "joint" + std::to_string(node);
}

} // namespace

size_t JointCount(const tinygltf::Model& document, const tinygltf::Node& node)
{
    // A skin index out of range counts as no skin here; it throws only in ConvertSkins.
    if (node.skin < 0 || size_t(node.skin) >= document.skins.size())
        return 0;
    return document.skins[size_t(node.skin)].joints.size();
}

void ConvertSkins(const tinygltf::Model& document, gltf::Model& model, ModelWriter& writer,
                  const std::vector<std::string>& nodeIds)
{
    for (size_t s = 0; s < document.skins.size(); ++s) {
        const tinygltf::Skin& skin = document.skins[s];
        const std::string who = "skin " + std::to_string(s);
        gltf::Skin out;
        out.id = "skin" + std::to_string(s);
        for (int joint : skin.joints) {
            if (joint < 0 || size_t(joint) >= nodeIds.size())
                throw LoadError(model.path, who + " names no node (" + std::to_string(joint) + ") as a joint");
            out.jointNames.push_back(JointName(joint));
            model.nodes.Find(nodeIds[size_t(joint)])->jointName = JointName(joint);
        }
        std::vector<float> inverseBinds;
        if (skin.inverseBindMatrices >= 0) {
            const FloatData data = ReadAccessorFloats(document, skin.inverseBindMatrices, model.path);
            // More matrices than joints are accepted and the surplus is cut off: 3 joints take the
            // first 48 floats.
            if (data.components != 16 || data.Count() < skin.joints.size())
                throw LoadError(model.path, who + ": its inverseBindMatrices are not one MAT4 per joint");
            inverseBinds.assign(data.values.begin(), data.values.begin() + long(skin.joints.size() * 16));
        } else {
            for (size_t j = 0; j < skin.joints.size(); ++j)
                inverseBinds.insert(inverseBinds.end(), gltf::kIdentity.begin(), gltf::kIdentity.end());
        }
        out.inverseBindMatrices = writer.AddFloats(inverseBinds, 16);
        model.skins.Add(out.id) = out;
    }
    for (size_t n = 0; n < document.nodes.size(); ++n) {
        const int skin = document.nodes[n].skin;
        if (skin < 0)
            continue;
        if (size_t(skin) >= document.skins.size())
            throw LoadError(model.path, "node " + std::to_string(n) + " names no skin (" + std::to_string(skin) + ")");
        gltf::Node& node = *model.nodes.Find(nodeIds[n]);
        node.skin = "skin" + std::to_string(skin);
        const int skeleton = document.skins[size_t(skin)].skeleton;
        // A skeleton that is absent or out of range is passed over without an error, and the
        // node's skeletons stay unset.
        if (skeleton >= 0 && size_t(skeleton) < nodeIds.size())
            node.skeletons = {nodeIds[size_t(skeleton)]};
    }
}

} // namespace gltf2
