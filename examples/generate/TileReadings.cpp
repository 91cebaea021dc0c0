#include "TileReadings.h"

#include "Document.h"
#include "Shapes.h"
#include "TileFiles.h"

#include <cmath>

namespace examples {

namespace {

constexpr int kVertexShader = 35633, kFragmentShader = 35632;
constexpr int kVec2 = 35664, kVec3 = 35665, kMat3 = 35675, kMat4 = 35676;
constexpr int kDepthTest = 2929, kCullFace = 2884, kTriangles = 4;
constexpr float kBoxSize = 4;

const char* kLitFragment = R"(precision highp float;
varying vec3 v_normal;
void main(void)
{
    float lambert = max(dot(normalize(v_normal), normalize(vec3(0.3, 0.8, 0.5))), 0.0);
    gl_FragColor = vec4(vec3(0.9, 0.6, 0.2) * (0.25 + 0.75 * lambert), 1.0);
}
)";

const char* kFloatNormalVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
attribute vec3 a_position;
attribute vec3 a_normal;
varying vec3 v_normal;
void main(void)
{
    v_normal = u_normalMatrix * a_normal;
    gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0);
}
)";

// The normal arrives as the two bytes of its octahedron encoding.
const char* kOctNormalVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
attribute vec3 a_position;
attribute vec2 a_normal;
varying vec3 v_normal;
vec3 fromOctahedron(vec2 encoded)
{
    vec2 f = encoded / 255.0 * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    if (n.z < 0.0)
        n.xy = (1.0 - abs(n.yx)) * vec2(n.x >= 0.0 ? 1.0 : -1.0, n.y >= 0.0 ? 1.0 : -1.0);
    return normalize(n);
}
void main(void)
{
    v_normal = u_normalMatrix * fromOctahedron(a_normal);
    gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0);
}
)";

Json Param(int type, const char* semantic)
{
    return {{"type", type}, {"semantic", semantic}};
}

enum class Normals { Float, Oct };

// Positions as unsigned shorts over the box, decoded by their matrix.
std::string AddQuantizedPositions(Document& doc, const std::vector<float>& positions)
{
    std::vector<std::uint16_t> quantized;
    for (float p : positions)
        quantized.push_back(static_cast<std::uint16_t>(std::lround((p / kBoxSize + 0.5f) * 65535)));
    doc.AddView("positionView", quantized.data(), quantized.size() * 2, kArrayBuffer);
    doc.AddAccessor("positions", "positionView", kUnsignedShort, positions.size() / 3, "VEC3", 0, 0);
    const double scale = kBoxSize / 65535.0, offset = -kBoxSize / 2;
    doc.json["accessors"]["positions"]["min"] = {0, 0, 0};
    doc.json["accessors"]["positions"]["max"] = {65535, 65535, 65535};
    doc.json["accessors"]["positions"]["extensions"]["WEB3D_quantized_attributes"] = {
        {"decodeMatrix", {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, offset, offset, offset, 1}},
        {"decodedMin", {offset, offset, offset}},
        {"decodedMax", {-offset, -offset, -offset}}};
    return "positions";
}

std::string AddOctNormals(Document& doc, const std::vector<float>& normals)
{
    std::vector<std::uint8_t> encoded;
    for (size_t i = 0; i < normals.size(); i += 3)
        for (std::uint32_t c : OctEncode(normals[i], normals[i + 1], normals[i + 2], 255))
            encoded.push_back(static_cast<std::uint8_t>(c));
    doc.AddView("normalView", encoded.data(), encoded.size(), kArrayBuffer);
    doc.AddAccessor("normals", "normalView", kUnsignedByte, normals.size() / 3, "VEC2", 0, 0);
    return "normals";
}

// One lit box of 4 m standing on the ground, with a technique of its own.
Document LitBox(Normals normals)
{
    Document doc(true);
    Geometry box = Box();
    for (size_t i = 0; i < box.positions.size(); ++i)
        box.positions[i] *= kBoxSize;
    const bool oct = normals == Normals::Oct;
    doc.json["extensionsUsed"] = oct ? Json{"KHR_binary_glTF", "WEB3D_quantized_attributes"} : Json{"KHR_binary_glTF"};
    const std::string positions = oct ? AddQuantizedPositions(doc, box.positions) : doc.AddFloats("positions", box.positions, "VEC3");
    const std::string normalIds = oct ? AddOctNormals(doc, box.normals) : doc.AddFloats("normals", box.normals, "VEC3");
    doc.AddIndices("indices", box.indices, kUnsignedShort);
    doc.AddShader("boxVS", kVertexShader, oct ? kOctNormalVertex : kFloatNormalVertex, "");
    doc.AddShader("boxFS", kFragmentShader, kLitFragment, "");
    doc.json["programs"]["box"] = {{"attributes", {"a_position", "a_normal"}}, {"vertexShader", "boxVS"},
                                   {"fragmentShader", "boxFS"}};
    doc.json["techniques"]["box"] = {
        {"program", "box"},
        {"parameters",
         {{"position", Param(kVec3, "POSITION")},
          {"normal", Param(oct ? kVec2 : kVec3, "NORMAL")},
          {"modelViewMatrix", Param(kMat4, "MODELVIEW")},
          {"projectionMatrix", Param(kMat4, "PROJECTION")},
          {"normalMatrix", Param(kMat3, "MODELVIEWINVERSETRANSPOSE")}}},
        {"attributes", {{"a_position", "position"}, {"a_normal", "normal"}}},
        {"uniforms",
         {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
          {"u_normalMatrix", "normalMatrix"}}},
        {"states", {{"enable", {kDepthTest, kCullFace}}}}};
    doc.json["materials"]["box"] = {{"technique", "box"}};
    doc.json["meshes"]["box"] = {{"primitives", {{{"attributes", {{"POSITION", positions}, {"NORMAL", normalIds}}},
                                                  {"indices", "indices"}, {"material", "box"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["box"] = {{"meshes", {"box"}}, {"translation", {0, kBoxSize / 2, 0}}};
    doc.json["scenes"]["default"] = {{"nodes", {"box"}}};
    doc.json["scene"] = "default";
    return doc;
}

// A batched model without features around `glb`.
Bytes FeaturelessB3dm(const Bytes& glb)
{
    Table features;
    features.json["BATCH_LENGTH"] = 0;
    return B3dm(features, Table(), glb);
}

void RenameBody(Json& json)
{
    json["buffers"]["KHR_binary_glTF"] = json["buffers"]["binary_glTF"];
    json["buffers"].erase("binary_glTF");
    for (auto& view : json["bufferViews"])
        view["buffer"] = "KHR_binary_glTF";
}

// A tileset of the one tile `content`, a box standing on its ground.
Json OneTileTileset(const std::string& content)
{
    return {{"asset", {{"version", "1.0"}}},
            {"geometricError", 10},
            {"root", {{"boundingVolume", {{"box", {0, 0, 2, 2, 0, 0, 0, 2, 0, 0, 0, 2}}}},
                      {"geometricError", 0},
                      {"content", {{"uri", content}}}}}};
}

// The float box whose vertex shader is the file `uri`.
Bytes BoxNamingShader(const std::string& uri)
{
    return FeaturelessB3dm(LitBox(Normals::Float).GlbBytes([&](Json& json) {
        json["shaders"]["boxVS"] = {{"type", kVertexShader}, {"uri", uri}};
    }));
}

// siblings/set: tiles in tiles/ whose glTF names its vertex shader in
// shaders/, a sibling folder inside the tileset's (box.json); beyond the
// tileset's folder (escape.json); through a link the tests make
// (shaders/link.glsl, link.json).
void WriteSiblingFolders(const std::filesystem::path& folder)
{
    const std::filesystem::path set = folder / "siblings" / "set";
    std::filesystem::create_directories(set / "tiles");
    std::filesystem::create_directories(set / "shaders");
    std::filesystem::create_directories(folder / "siblings" / "outside");
    WriteFile((set / "shaders" / "box.glsl").string(), std::string(kFloatNormalVertex));
    WriteFile((folder / "siblings" / "outside" / "box.glsl").string(), std::string(kFloatNormalVertex));
    const std::pair<const char*, const char*> tiles[] = {
        {"box", "../shaders/box.glsl"}, {"escape", "../../outside/box.glsl"}, {"link", "../shaders/link.glsl"}};
    for (const auto& [name, uri] : tiles) {
        WriteFile((set / "tiles" / (std::string(name) + ".b3dm")).string(), BoxNamingShader(uri));
        WriteFile((set / (std::string(name) + ".json")).string(),
                  OneTileTileset("tiles/" + std::string(name) + ".b3dm").dump(2) + "\n");
    }
}

} // namespace

void WriteTileReadings(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    WriteFile((folder / "box-float.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Float).GlbBytes()));
    WriteFile((folder / "box-oct.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Oct).GlbBytes()));
    WriteFile((folder / "legacy-body.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Float).GlbBytes(RenameBody)));
    WriteSiblingFolders(folder);
}

} // namespace examples
