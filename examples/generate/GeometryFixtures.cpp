/*
 * Builds three small glTF scenes and saves each to its own file: a box with float vertices, the
 * same box with quantized ones, and a set of line primitives. Each writer fills a Document,
 * completes its JSON by id and writes it out last. Both box writers end in AddBoxScene, so the two
 * files share material, mesh layout and placement and differ in how the vertices are stored.
 */
#include "GeometryFixtures.h"

#include "Document.h"
#include "Shapes.h"

#include <cmath>

namespace examples {

namespace {

constexpr int kLines = 1, kLineLoop = 2, kLineStrip = 3, kTriangles = 4;

Json Lambert(const Json& diffuse)
{
    return {{"extensions", {{"KHR_materials_common", {{"technique", "LAMBERT"}, {"values", {{"diffuse", diffuse}}}}}}}};
}

Json Constant(const Json& emission)
{
    return {{"extensions", {{"KHR_materials_common", {{"technique", "CONSTANT"}, {"values", {{"emission", emission}}}}}}}};
}

// The box both files show, turned to show three faces.
void AddBoxScene(Document& doc, const std::string& positions, const std::string& normals, const std::string& indices)
{
    // Appends, so the caller must set its own extensionsUsed list first; assigning that list
    // afterwards would drop this entry.
    doc.json["extensionsUsed"].push_back("KHR_materials_common");
    doc.json["materials"]["clay"] = Lambert({0.8, 0.55, 0.3, 1});
    doc.json["meshes"]["box"] = {
        {"primitives", {{{"attributes", {{"POSITION", positions}, {"NORMAL", normals}}},
                         {"indices", indices}, {"material", "clay"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["box"] = {{"meshes", {"box"}}, {"rotation", {0.2, 0.35, 0.0, 0.915}}};
    doc.json["scenes"]["default"] = {{"nodes", {"box"}}};
    doc.json["scene"] = "default";
}

void WriteFloatBox(const std::filesystem::path& path)
{
    Document doc(false);
    doc.json["extensionsUsed"] = Json::array();
    const Geometry box = Box();
    AddBoxScene(doc, doc.AddFloats("positions", box.positions, "VEC3"), doc.AddFloats("normals", box.normals, "VEC3"),
                doc.AddIndices("indices", box.indices, kUnsignedShort));
    doc.WriteGltf(path.string(), "");
}

// Values within [lo, hi] on a grid of `steps` integers each way, and the
// decode matrix (column-major, 4 x 4) that gives them back.
struct Quantized {
    std::vector<std::uint8_t> bytes;
    Json decodeMatrix;
};

// The stored integer is (v - lo) / scale - offset, rounded, and stored * scale + (lo + offset *
// scale) undoes it. For positions, 0.5 becomes 65535 and comes back as 65535 / 65535 - 0.5 = 0.5.
// Nothing is clamped: values must lie within [lo, hi], and T must hold -offset to steps - offset.
template <class T>
Quantized Quantize(const std::vector<float>& values, double lo, double hi, double steps, double offset)
{
    Quantized q;
    const double scale = (hi - lo) / steps;
    for (float v : values) {
        const T stored = static_cast<T>(std::lround((v - lo) / scale - offset));
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&stored);
        q.bytes.insert(q.bytes.end(), raw, raw + sizeof(T));
    }
    // One scale and one shift serve all three axes, so x, y and z must share a range. For the
    // normals the shift is -1 + 127 * (2 / 254) = 0, so a stored 0 decodes to 0.
    q.decodeMatrix = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, lo + offset * scale, lo + offset * scale,
                      lo + offset * scale, 1};
    return q;
}

void AddQuantized(Document& doc, const std::string& id, const Quantized& q, int componentType, size_t count,
                  const Json& decodedMin, const Json& decodedMax)
{
    doc.AddView(id + "_view", q.bytes.data(), q.bytes.size(), kArrayBuffer);
    doc.AddAccessor(id, id + "_view", componentType, count, "VEC3", 0, 0);
    doc.json["accessors"][id]["extensions"]["WEB3D_quantized_attributes"] = {
        {"decodeMatrix", q.decodeMatrix}, {"decodedMin", decodedMin}, {"decodedMax", decodedMax}};
}

// Positions as unsigned shorts over the box's bounds, normals as signed
// bytes over [-1, 1]: drawn, it must look like the float box.
void WriteQuantizedBox(const std::filesystem::path& path)
{
    Document doc(false);
    doc.json["extensionsUsed"] = {"WEB3D_quantized_attributes"};
    const Geometry box = Box();
    const size_t vertices = box.positions.size() / 3;
    AddQuantized(doc, "positions", Quantize<std::uint16_t>(box.positions, -0.5, 0.5, 65535, 0), kUnsignedShort,
                 vertices, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
    // These bounds speak of the stored integers, unlike decodedMin and decodedMax, which are in
    // the box's own units.
    doc.json["accessors"]["positions"]["min"] = {0, 0, 0};
    doc.json["accessors"]["positions"]["max"] = {65535, 65535, 65535};
    // Signed bytes -127 .. 127 around the middle of [-1, 1].
    AddQuantized(doc, "normals", Quantize<std::int8_t>(box.normals, -1, 1, 254, 127), kByte, vertices,
                 {-1, -1, -1}, {1, 1, 1});
    AddBoxScene(doc, "positions", "normals", doc.AddIndices("indices", box.indices, kUnsignedShort));
    doc.WriteGltf(path.string(), "");
}

// Adds one primitive to the shared mesh "outlines" and a material under the same id. Each call
// needs a fresh id, or it would replace the material of an earlier primitive.
void AddLinePrimitive(Document& doc, const std::string& id, const std::vector<float>& points, int mode,
                      const std::vector<std::uint32_t>& indices, const Json& colour)
{
    doc.AddFloats(id + "Positions", points, "VEC3");
    Json primitive = {{"attributes", {{"POSITION", id + "Positions"}}}, {"material", id}, {"mode", mode}};
    // Without indices the vertices are drawn in their own order. Byte indices limit an indexed
    // primitive to vertex numbers below 256.
    if (!indices.empty())
        primitive["indices"] = doc.AddIndices(id + "Indices", indices, kUnsignedByte);
    doc.json["meshes"]["outlines"]["primitives"].push_back(primitive);
    doc.json["materials"][id] = Constant(colour);
}

// Seen head on by an orthographic camera, 6.4 x 4.8 units: three separate
// red lines on the left, a green square closed by its loop in the middle, a
// blue zigzag from indices on the right.
void WriteLines(const std::filesystem::path& path)
{
    Document doc(false);
    doc.json["extensionsUsed"] = {"KHR_materials_common"};
    AddLinePrimitive(doc, "lines", {-2.8f, -1, 0, -2.8f, 1, 0, -2.4f, -1, 0, -2.4f, 1, 0, -2.0f, -1, 0, -2.0f, 1, 0},
                     kLines, {}, {1, 0, 0, 1});
    AddLinePrimitive(doc, "loop", {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}, kLineLoop, {}, {0, 1, 0, 1});
    AddLinePrimitive(doc, "strip", {1.6f, -1, 0, 2.0f, 1, 0, 2.4f, -1, 0, 2.8f, 1, 0}, kLineStrip, {0, 1, 2, 3},
                     {0, 0, 1, 1});
    // xmag and ymag are half extents, hence 3.2 for a width of 6.4. From z = 10 the camera looks
    // along -Z, so the lines at z = 0 are 10 units away, between znear and zfar.
    doc.json["cameras"]["view"] = {{"type", "orthographic"},
                                   {"orthographic", {{"xmag", 3.2}, {"ymag", 2.4}, {"znear", 0.1}, {"zfar", 50.0}}}};
    doc.json["nodes"]["outlines"] = {{"meshes", {"outlines"}}};
    doc.json["nodes"]["viewpoint"] = {{"camera", "view"}, {"translation", {0, 0, 10}}};
    doc.json["scenes"]["default"] = {{"nodes", {"outlines", "viewpoint"}}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

} // namespace

void WriteGeometryFixtures(const std::filesystem::path& folder)
{
    // Comes before the writers, which need the folder to exist. It also makes missing parent
    // folders, and an existing folder is no error.
    std::filesystem::create_directories(folder);
    WriteFloatBox(folder / "float-box.gltf");
    WriteQuantizedBox(folder / "quantized-box.gltf");
    WriteLines(folder / "lines.gltf");
}

} // namespace examples
