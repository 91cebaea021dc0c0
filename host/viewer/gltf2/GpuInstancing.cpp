/*
 * Turns the per-instance accessors of a node's extension object into one matrix per instance.
 * ReadInstanceTransforms hands each of the three known attributes to Read, which fills its float
 * data or leaves it empty, then insists that those present agree on their count, and composes a
 * matrix for each index. A missing attribute keeps its identity value, but at least one has to be
 * there to give the count.
 */
#include "GpuInstancing.h"

#include "AccessorData.h"
#include "ValueJson.h"

#include "gltf/LoadError.h"
#include "gltf/Transforms.h"

namespace gltf2 {

namespace {

constexpr const char* kExtension = "EXT_mesh_gpu_instancing";

struct InstanceAttribute {
    const char* name;
    int components;
    FloatData data;
};

// The attribute's accessor read, or empty data when the extension names none.
void Read(const tinygltf::Model& document, const gltf::Json& attributes, InstanceAttribute& a, const std::string& file,
          const std::string& who)
{
    if (!attributes.contains(a.name))
        return;
    const gltf::Json& index = attributes[a.name];
    if (!index.is_number_integer())
        throw gltf::LoadError(file, who + ": " + kExtension + " attribute " + a.name + " names no accessor");
    a.data = ReadAccessorFloats(document, index.get<int>(), file);
    // The composing loops step through the values by fixed widths of 3, 4 and 3, so a mismatch has
    // to stop here, or they would read across elements or past the end.
    if (a.data.components != a.components)
        throw gltf::LoadError(file, who + ": " + kExtension + " attribute " + a.name + " has " +
                                        std::to_string(a.data.components) + " components, not " +
                                        std::to_string(a.components));
}

} // namespace

std::vector<gltf::Matrix> ReadInstanceTransforms(const tinygltf::Model& document, const tinygltf::Node& node,
                                                 const std::string& file, const std::string& who)
{
    const gltf::Json extension = Extension(node.extensions, kExtension);
    if (!extension.is_object())
        return {};
    const gltf::Json attributes = extension.contains("attributes") ? extension["attributes"] : gltf::Json::object();
    // The order is fixed: the loops below address translation, rotation and scale as parts[0],
    // parts[1] and parts[2].
    InstanceAttribute parts[] = {{"TRANSLATION", 3, {}}, {"ROTATION", 4, {}}, {"SCALE", 3, {}}};
    size_t count = 0;
    bool any = false;
    for (InstanceAttribute& part : parts) {
        Read(document, attributes, part, file, who);
        if (part.data.components == 0)
            continue;
        // The first attribute found sets the count and later ones are held to it: with 10
        // translations and 8 scales, SCALE is the one reported.
        if (any && part.data.Count() != count)
            throw gltf::LoadError(file, who + ": " + kExtension + " attribute " + part.name + " has " +
                                            std::to_string(part.data.Count()) + " instances, the others " +
                                            std::to_string(count));
        count = part.data.Count();
        any = true;
    }
    if (!any)
        throw gltf::LoadError(file, who + ": " + kExtension + " has no TRANSLATION, ROTATION or SCALE attribute");
    std::vector<gltf::Matrix> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        gltf::Vector3 t{0, 0, 0}, s{1, 1, 1};
        gltf::Quaternion q{0, 0, 0, 1};
        // Absent data ends the loop at once, leaving the default set above. Otherwise instance 2
        // takes its translation from values[6] to values[8], and its rotation from values[8] to
        // values[11].
        for (size_t c = 0; c < 3 && parts[0].data.components; ++c)
            t[c] = parts[0].data.values[i * 3 + c];
        for (size_t c = 0; c < 4 && parts[1].data.components; ++c)
            q[c] = parts[1].data.values[i * 4 + c];
        for (size_t c = 0; c < 3 && parts[2].data.components; ++c)
            s[c] = parts[2].data.values[i * 3 + c];
        out.push_back(gltf::ComposeTrs(t, gltf::Normalised(q), s)); // quantized rotations are near unit only
    }
    return out;
}

} // namespace gltf2
