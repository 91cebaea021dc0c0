/*
 * Builds three small glTF 2.0 models, each saved as one .gltf: a row of instanced squares, one
 * square stored in floats and again in integers, and a square with swappable materials. Every
 * writer fills its own Document2, so calls share nothing. Push and the Add calls return indices
 * that later objects refer to, while literal indices such as material 1 depend on the order of the
 * pushes. Camera and scene follow once the model's nodes exist.
 */
#include "ExtensionFixtures2.h"

#include "Parts2.h"
#include "Png.h"

#include <algorithm>
#include <cstdint>

namespace examples {

namespace {

constexpr int kShort = 5122;

Json Unlit(const char* name, double r, double g, double b)
{
    return {{"name", name},
            {"pbrMetallicRoughness", {{"baseColorFactor", {r, g, b, 1.0}}}},
            {"extensions", {{"KHR_materials_unlit", Json::object()}}}};
}

// An accessor of normalised (`normalized`) or plain integers.
template <class T>
int AddIntegers(Document2& doc, const std::vector<T>& values, int componentType, const char* type, bool normalized,
                size_t count)
{
    // count is in elements, not integers: the 16 shorts of four quaternions make a VEC4 accessor
    // of count 4. No stride is given, so the values must be packed.
    const int view = doc.AddView(values.data(), values.size() * sizeof(T), kArrayBuffer);
    const int accessor = doc.AddAccessor(view, componentType, count, type);
    if (normalized)
        doc.json["accessors"][size_t(accessor)]["normalized"] = true;
    return accessor;
}

// Column c of a byte normal decoded as the format says.
float Decoded(std::int8_t c)
{
    // A signed byte reaches -128, and -128 / 127 is about -1.008, so the clamp keeps the result
    // within [-1, 1]; 76 gives about 0.598.
    return std::max(float(c) / 127.0f, -1.0f);
}

} // namespace

void WriteGpuInstancing2(const std::filesystem::path& path)
{
    Document2 doc;
    doc.json["extensionsUsed"] = {"EXT_mesh_gpu_instancing", "KHR_materials_unlit"};
    doc.Push("materials", Unlit("red", 1, 0, 0));
    doc.Push("materials", Unlit("blue", 0, 0, 1));
    doc.Push("meshes", {{"primitives", Json::array({Primitive(doc, Quad(), 0, false)})}});
    doc.Push("meshes", {{"primitives", Json::array({Primitive(doc, Quad(), 1, false)})}});
    // In the node's frame (scaled by a half): two units apart, the second
    // turned 45 degrees about Z, the third at half size, the fourth halved
    // in y; the rotations as normalised 16-bit integers.
    const int translations = doc.AddFloats({-6, 0, 0, -2, 0, 0, 2, 0, 0, 6, 0, 0}, "VEC3");
    // A turn of 45 degrees about Z is the quaternion (0, 0, sin 22.5, cos 22.5), or (0, 0, 0.3827,
    // 0.9239); times 32767 that gives 12540 and 30273. The others are the identity, with w = 1 as
    // 32767.
    const std::vector<std::int16_t> rotations = {0, 0, 0, 32767, 0, 0, 12540, 30273, 0, 0, 0, 32767, 0, 0, 0, 32767};
    const int turned = AddIntegers(doc, rotations, kShort, "VEC4", true, 4);
    const int scales = doc.AddFloats({1, 1, 1, 1, 1, 1, 0.5, 0.5, 1, 1, 0.5, 1}, "VEC3");
    // The node's scale halves the instance offsets too: x of -6, -2, 2 and 6 becomes -3, -1, 1 and
    // 3. The three accessors must have equal counts, one entry for each instance.
    Json nodes = {
        doc.Push("nodes", {{"name", "instanced"},
                           {"mesh", 0},
                           {"translation", {0.0, 1.0, 0.0}},
                           {"scale", {0.5, 0.5, 1.0}},
                           {"extensions",
                            {{"EXT_mesh_gpu_instancing",
                              {{"attributes", {{"TRANSLATION", translations}, {"ROTATION", turned}, {"SCALE", scales}}}}}}}}),
        doc.Push("nodes", {{"name", "plain"}, {"mesh", 1}, {"translation", {0.0, -1.5, 0.0}}, {"scale", {0.5, 0.5, 1.0}}})};
    AddFrontCamera(doc, nodes, 4, 3);
    AddScene(doc, nodes);
    doc.WriteGltf(path.string(), "");
}

void WriteQuantizedQuads2(const std::filesystem::path& path)
{
    Document2 doc;
    doc.json["extensionsUsed"] = {"KHR_mesh_quantization"};
    // Core glTF allows only float positions, so the extension is required as well as used: a
    // reader without it cannot load the integer square.
    doc.json["extensionsRequired"] = {"KHR_mesh_quantization"};
    std::vector<std::uint8_t> checker;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                checker.push_back((x + y) % 2 ? 230 : 40);
    // Normals leaning to the right in the map's frame.
    const std::vector<std::uint8_t> leaning = {200, 128, 220, 200, 128, 220, 200, 128, 220, 200, 128, 220};
    doc.Push("samplers", {{"magFilter", 9728}, {"minFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}});
    doc.Push("textures", {{"source", doc.AddPngImage(EncodePng(checker, 4, 4))}, {"sampler", 0}});
    doc.Push("textures", {{"source", doc.AddPngImage(EncodePng(leaning, 2, 2))}, {"sampler", 0}});
    doc.Push("materials", {{"name", "lit"},
                           {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.0},
                                                     {"roughnessFactor", 0.6}}},
                           {"normalTexture", {{"index", 1}}}});
    // The normal leans towards +x, the tangent is perpendicular to it.
    const std::int8_t normal[3] = {76, 0, 102}, tangent[4] = {102, 0, -76, 127};
    const std::vector<std::uint8_t> uvBytes = {0, 255, 255, 255, 255, 0, 0, 0};
    const Geometry quad = Quad();
    Json floats = Primitive(doc, quad, 0, true);
    std::vector<float> normals, tangents;
    for (int v = 0; v < 4; ++v) {
        // The float square gets the decoded bytes, not ideal values, so both squares have the same
        // normals and tangents and their shading can be compared.
        normals.insert(normals.end(), {Decoded(normal[0]), Decoded(normal[1]), Decoded(normal[2])});
        tangents.insert(tangents.end(), {Decoded(tangent[0]), Decoded(tangent[1]), Decoded(tangent[2]), 1.0f});
    }
    floats["attributes"]["NORMAL"] = doc.AddFloats(normals, "VEC3");
    floats["attributes"]["TANGENT"] = doc.AddFloats(tangents, "VEC4");
    // Integer positions 0 or 2000, brought back to [-1, 1] by the node; a
    // pad after each keeps the elements 4-byte aligned.
    std::vector<std::uint16_t> positions;
    for (size_t v = 0; v < 4; ++v) {
        // x and y are shifted by 1 before scaling, so -1 becomes 0 and 1 becomes 2000; an unsigned
        // type could not hold the negative corner.
        for (size_t c = 0; c < 3; ++c)
            positions.push_back(std::uint16_t((quad.positions[v * 3 + c] + (c == 2 ? 0.0f : 1.0f)) * 1000));
        positions.push_back(0);
    }
    std::vector<std::int8_t> normalBytes, tangentBytes;
    for (int v = 0; v < 4; ++v) {
        normalBytes.insert(normalBytes.end(), {normal[0], normal[1], normal[2], 0});
        tangentBytes.insert(tangentBytes.end(), tangent, tangent + 4);
    }
    const int positionView = doc.AddView(positions.data(), positions.size() * 2, kArrayBuffer, 8);
    const int positionAccessor = doc.AddAccessor(positionView, kUnsignedShort, 4, "VEC3");
    // The bounds are in stored integers, before the node's scale, and typed by hand, so they must
    // follow any change to the factor 1000 above.
    doc.json["accessors"][size_t(positionAccessor)]["min"] = {0, 0, 0};
    doc.json["accessors"][size_t(positionAccessor)]["max"] = {2000, 2000, 0};
    const int normalView = doc.AddView(normalBytes.data(), normalBytes.size(), kArrayBuffer, 4);
    const int normalAccessor = doc.AddAccessor(normalView, kByte, 4, "VEC3");
    // The padded normals need a stride, which AddIntegers does not take, so their flag is set
    // here. Positions go without it, since they must read as 0 to 2000.
    doc.json["accessors"][size_t(normalAccessor)]["normalized"] = true;
    // The indices are shared with the float square, so the integer arrays must keep the vertex
    // order of quad.
    Json quantized = {{"attributes",
                       {{"POSITION", positionAccessor},
                        {"NORMAL", normalAccessor},
                        {"TANGENT", AddIntegers(doc, tangentBytes, kByte, "VEC4", true, 4)},
                        {"TEXCOORD_0", AddIntegers(doc, uvBytes, kUnsignedByte, "VEC2", true, 4)}}},
                      {"indices", floats["indices"]},
                      {"material", 0},
                      {"mode", kTriangles}};
    doc.Push("meshes", {{"primitives", Json::array({floats})}});
    doc.Push("meshes", {{"primitives", Json::array({quantized})}});
    // Scaled by 0.001 and moved by 0.2, the integer square spans x from 0.2 to 2.2, mirroring the
    // float one at -2.2 to -0.2. Scaling z as well keeps the scale uniform, and with it the
    // direction of the leaning normals.
    Json nodes = {doc.Push("nodes", {{"name", "floats"}, {"mesh", 0}, {"translation", {-1.2, 0.0, 0.0}}}),
                  doc.Push("nodes", {{"name", "quantized"},
                                     {"mesh", 1},
                                     {"translation", {0.2, -1.0, 0.0}},
                                     {"scale", {0.001, 0.001, 0.001}}})};
    AddFrontCamera(doc, nodes, 8.0 / 3.0, 2);
    AddScene(doc, nodes);
    doc.WriteGltf(path.string(), "");
}

void WriteMaterialVariants2(const std::filesystem::path& path)
{
    Document2 doc;
    doc.json["extensionsUsed"] = {"KHR_materials_variants", "KHR_materials_unlit"};
    doc.json["extensions"]["KHR_materials_variants"] = {{"variants", {{{"name", "green"}}, {{"name", "blue"}}}}};
    doc.Push("materials", Unlit("red", 1, 0, 0));
    doc.Push("materials", Unlit("green", 0, 1, 0));
    doc.Push("materials", Unlit("blue", 0, 0, 1));
    Json primitive = Primitive(doc, Quad(), 0, false);
    // A variant number is a place in the root list above, a material number a place in the
    // materials array, where red takes 0: so variant 0 leads to material 1 and variant 1 to
    // material 2.
    primitive["extensions"]["KHR_materials_variants"] = {
        {"mappings", {{{"material", 1}, {"variants", {0}}}, {{"material", 2}, {"variants", {1}}}}}};
    doc.Push("meshes", {{"primitives", Json::array({primitive})}});
    Json nodes = {doc.Push("nodes", {{"name", "square"}, {"mesh", 0}})};
    AddFrontCamera(doc, nodes, 2, 1.5);
    AddScene(doc, nodes);
    doc.WriteGltf(path.string(), "");
}

} // namespace examples
