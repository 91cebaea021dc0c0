/*
 * Decodes Draco meshes from buffer views into the same VertexStreams that plain accessors fill.
 * StandInForDracoIndices works on the JSON, before tinygltf parses it; DecodeDracoPrimitive works
 * on the parsed document. The latter finds attributes by the Draco ids that the extension lists
 * and takes the faces as indices. The primitive's accessors are consulted only for their
 * normalised flag.
 */
#include "Draco.h"

#include "AccessorData.h"
#include "ValueJson.h"

#include "gltf/LoadError.h"

#include <draco/compression/decode.h>

#include <limits>

namespace gltf2 {

namespace {

using gltf::LoadError;

// The accessor's normalised flag when Draco itself does not carry one.
float NormalisingScale(const tinygltf::Model& document, int accessor, const draco::PointAttribute& attribute)
{
    // When the Draco attribute carries the flag itself, ConvertValue already scales integers, and
    // a second scale would shrink them twice. An accessor index of -1 stands for none and gives 1.
    if (attribute.normalized() || accessor < 0 || size_t(accessor) >= document.accessors.size() ||
        !document.accessors[size_t(accessor)].normalized)
        return 1.0f;
    switch (attribute.data_type()) {
    case draco::DT_INT8: return 1.0f / 127.0f;
    // A stored 51 becomes 51 / 255 = 0.2.
    case draco::DT_UINT8: return 1.0f / 255.0f;
    case draco::DT_INT16: return 1.0f / 32767.0f;
    case draco::DT_UINT16: return 1.0f / 65535.0f;
    default: return 1.0f;
    }
}

std::vector<float> ReadAttribute(const draco::Mesh& mesh, const draco::PointAttribute& attribute, int components,
                                 float fill, float scale)
{
    const size_t points = mesh.num_points();
    std::vector<float> out(points * size_t(components), fill);
    // Only components that both sides have are converted, and the others keep the fill: a
    // three-component colour read as four gets alpha 1. `value` has room for four, so `components`
    // must not exceed that.
    const int available = std::min<int>(components, attribute.num_components());
    float value[4] = {0, 0, 0, 0};
    for (draco::PointIndex p(0); p < mesh.num_points(); ++p) {
        // Draco can store a value once for several points; mapped_index leads from the point to
        // its value, so the output has one entry for each point.
        attribute.ConvertValue<float>(attribute.mapped_index(p), static_cast<int8_t>(available), value);
        for (int c = 0; c < available; ++c)
            out[p.value() * size_t(components) + size_t(c)] = value[c] * scale;
    }
    return out;
}

} // namespace

size_t StandInForDracoIndices(gltf::Json& document)
{
    size_t given = 0;
    auto meshes = document.find("meshes");
    auto accessors = document.find("accessors");
    if (meshes == document.end() || !meshes->is_array() || accessors == document.end() || !accessors->is_array())
        return 0;
    for (const gltf::Json& mesh : *meshes) {
        if (!mesh.is_object() || !mesh.contains("primitives") || !mesh["primitives"].is_array())
            continue;
        for (const gltf::Json& primitive : mesh["primitives"]) {
            // Requiring an unsigned number keeps a negative index from being turned into a huge
            // size_t below.
            if (!primitive.is_object() || !primitive.contains("indices") || !primitive["indices"].is_number_unsigned())
                continue;
            // The JSON is const here, where operator[] must not be given a missing key, so
            // contains is asked at each step.
            const gltf::Json* draco = primitive.contains("extensions") && primitive["extensions"].is_object() &&
                                              primitive["extensions"].contains("KHR_draco_mesh_compression")
                                          ? &primitive["extensions"]["KHR_draco_mesh_compression"]
                                          : nullptr;
            if (!draco || !draco->is_object() || !draco->contains("bufferView"))
                continue;
            const size_t index = primitive["indices"].get<size_t>();
            // An accessor that already has a view is left alone. When two primitives share one
            // index accessor, the first gives it a view and the second finds it there, so it is
            // counted once.
            if (index >= accessors->size() || !(*accessors)[index].is_object() ||
                (*accessors)[index].contains("bufferView"))
                continue;
            (*accessors)[index]["bufferView"] = (*draco)["bufferView"];
            ++given;
        }
    }
    return given;
}

VertexStreams DecodeDracoPrimitive(const tinygltf::Model& document, const tinygltf::Primitive& primitive,
                                   const std::string& file, const std::string& who)
{
    const gltf::Json extension = Extension(primitive.extensions, "KHR_draco_mesh_compression");
    if (!extension.is_object() || !extension.contains("bufferView") || !extension["bufferView"].is_number_integer() ||
        !extension.contains("attributes") || !extension["attributes"].is_object())
        throw LoadError(file, who + ": KHR_draco_mesh_compression needs a bufferView and attributes");
    size_t length = 0;
    const std::uint8_t* bytes = ViewBytes(document, extension["bufferView"].get<int>(), file, length);
    draco::DecoderBuffer buffer;
    buffer.Init(reinterpret_cast<const char*>(bytes), length);
    draco::Decoder decoder;
    auto decoded = decoder.DecodeMeshFromBuffer(&buffer);
    if (!decoded.ok() || !decoded.value())
        throw LoadError(file, who + ": the Draco data does not decode (" + decoded.status().error_msg_string() + ")");
    // `decoded` owns the mesh, so this reference and the attribute pointers below are good until
    // the function returns.
    const draco::Mesh& mesh = *decoded.value();

    // Its sources stay empty: streams decoded here come from no accessor of their own, so they are
    // written out for each primitive.
    VertexStreams s;
    struct Wanted {
        std::string name;
        int components;
        float fill;
        std::vector<float>* out;
    };
    // The fill of 1 supplies a missing alpha or tangent sign. The pointers lead into `s`, which
    // must stay where it is until the table has been worked through.
    std::vector<Wanted> wanted = {{"POSITION", 3, 0, &s.positions}, {"NORMAL", 3, 0, &s.normals},
                                  {"TANGENT", 4, 1, &s.tangents},  {"COLOR_0", 4, 1, &s.colours},
                                  {"JOINTS_0", 4, 0, &s.joints},   {"WEIGHTS_0", 4, 0, &s.weights}};
    // Sets naming one Draco attribute are decoded once, as from one accessor.
    std::map<std::string, int> firstSetOf; // by attribute id
    for (const auto& attribute : extension["attributes"].items()) {
        const int set = TexCoordSet(attribute.key());
        if (set < 0)
            continue;
        // If TEXCOORD_0 and TEXCOORD_1 both name attribute 3, only set 0 is decoded and
        // uvAliases[1] becomes 0.
        const auto [first, isNew] = firstSetOf.emplace(attribute.value().dump(), set);
        if (isNew)
            wanted.push_back({attribute.key(), 2, 0, &s.uvs[set]});
        else
            s.uvAliases[set] = first->second;
    }
    for (const Wanted& w : wanted) {
        // A name the extension does not list gives a null value and is passed over, which is how
        // optional attributes drop out; only POSITION is insisted on, after the loop.
        const gltf::Json& id = extension["attributes"].contains(w.name) ? extension["attributes"][w.name] : gltf::Json();
        if (!id.is_number_integer())
            continue;
        const draco::PointAttribute* attribute = mesh.GetAttributeByUniqueId(id.get<std::uint32_t>());
        if (!attribute)
            throw LoadError(file, who + ": the Draco data has no attribute " + std::to_string(id.get<int>()) + " for " +
                                      w.name);
        const auto accessor = primitive.attributes.find(w.name);
        const float scale =
            NormalisingScale(document, accessor == primitive.attributes.end() ? -1 : accessor->second, *attribute);
        *w.out = ReadAttribute(mesh, *attribute, w.components, w.fill, scale);
    }
    if (s.positions.empty())
        throw LoadError(file, who + ": the Draco data has no POSITION attribute");
    s.indices.reserve(size_t(mesh.num_faces()) * 3);
    for (draco::FaceIndex f(0); f < mesh.num_faces(); ++f)
        for (int c = 0; c < 3; ++c)
            s.indices.push_back(mesh.face(f)[c].value());
    // Without faces the primitive counts as not indexed, and its points are taken in order.
    s.indexed = mesh.num_faces() > 0;
    return s;
}

} // namespace gltf2
