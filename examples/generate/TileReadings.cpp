/*
 * Writes small 3D Tiles of simple, known shapes that differ in how they are encoded: plain and
 * quantised attributes, glTF 0.8, 1.0 and 2.0, external shaders, CESIUM_RTC, Draco points and
 * batch table hierarchies. LitBox builds the 1.0 box that many variants start from; an edit
 * function given to GlbBytes changes its JSON, and FeaturelessB3dm wraps the bytes. Boxes are
 * centred on the origin with Y up, then raised by half their height to stand on the ground of the
 * tilesets' Z-up volumes. Point clouds use no glTF and go from Plane through feature and batch
 * tables to Pnts.
 */
#include "TileReadings.h"

#include "Document.h"
#include "Document2.h"
#include "Shaders.h"
#include "Shapes.h"
#include "TileFiles.h"

#include <draco/compression/encode.h>
#include <draco/point_cloud/point_cloud_builder.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace examples {

namespace {

constexpr int kVertexShader = 35633, kFragmentShader = 35632;
constexpr int kVec2 = 35664, kVec3 = 35665, kMat3 = 35675, kMat4 = 35676;
constexpr int kDepthTest = 2929, kCullFace = 2884, kTriangles = 4;
// Side of the box in metres. The tilesets' volumes repeat its half as the literal 2, so they have
// to change along with it.
constexpr float kBoxSize = 4;

// Light and colour are constants, so the technique needs only matrices and attributes and the
// materials carry no values. Brightness runs from 0.25 facing away from the light to 1 facing it.
const char* kOrangeFragment = R"(precision highp float;
varying vec3 v_normal;
void main(void)
{
    float lambert = max(dot(normalize(v_normal), normalize(vec3(0.3, 0.8, 0.5))), 0.0);
    gl_FragColor = vec4(vec3(0.9, 0.6, 0.2) * (0.25 + 0.75 * lambert), 1.0);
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

// Oct quantises the positions as well: LitBox chooses both encodings by this one value.
enum class Normals { Float, Oct };

// Positions as unsigned shorts over the box, decoded by their matrix.
std::string AddQuantizedPositions(Document& doc, const std::vector<float>& positions)
{
    std::vector<std::uint16_t> quantized;
    // Maps -2 to 0 and 2 to 65535. The positions must already be scaled to the box and lie within
    // half its size, or the cast to 16 bits would not keep their value.
    for (float p : positions)
        quantized.push_back(static_cast<std::uint16_t>(std::lround((p / kBoxSize + 0.5f) * 65535)));
    doc.AddView("positionView", quantized.data(), quantized.size() * 2, kArrayBuffer);
    doc.AddAccessor("positions", "positionView", kUnsignedShort, positions.size() / 3, "VEC3", 0, 0);
    // Undoes the mapping above: 65535 * 4 / 65535 - 2 = 2. In the column-major matrix the offsets
    // fill the last column.
    const double scale = kBoxSize / 65535.0, offset = -kBoxSize / 2;
    // min and max are given in the stored integers, decodedMin and decodedMax in metres.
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
    // Three floats go in and two bytes come out per vertex, so the vertex count is still the input
    // size divided by 3.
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
    // Takes the corners from 0.5 to 2. This has to come before quantising, which assumes the full
    // size.
    for (size_t i = 0; i < box.positions.size(); ++i)
        box.positions[i] *= kBoxSize;
    const bool oct = normals == Normals::Oct;
    // In braces even a single name becomes a JSON array, which extensionsUsed has to be.
    doc.json["extensionsUsed"] = oct ? Json{"KHR_binary_glTF", "WEB3D_quantized_attributes"} : Json{"KHR_binary_glTF"};
    // Either branch yields an accessor id, so the mesh below is written the same way for both
    // encodings.
    const std::string positions = oct ? AddQuantizedPositions(doc, box.positions) : doc.AddFloats("positions", box.positions, "VEC3");
    const std::string normalIds = oct ? AddOctNormals(doc, box.normals) : doc.AddFloats("normals", box.normals, "VEC3");
    doc.AddIndices("indices", box.indices, kUnsignedShort);
    // Both vertex shaders use the same attribute, uniform and varying names, so one program and
    // one fragment shader fit either.
    doc.AddShader("boxVS", kVertexShader, oct ? kOctNormalVertex : kLitVertex, "");
    doc.AddShader("boxFS", kFragmentShader, kOrangeFragment, "");
    doc.json["programs"]["box"] = {{"attributes", {"a_position", "a_normal"}}, {"vertexShader", "boxVS"},
                                   {"fragmentShader", "boxFS"}};
    // Only the normal's type depends on the encoding: two components for the octahedron bytes,
    // three for floats. The position stays a vec3 because the shader does not decode quantised
    // positions; that is left to the reader of decodeMatrix.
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
    // Lifts the box from -2..2 to 0..4 in y.
    doc.json["nodes"]["box"] = {{"meshes", {"box"}}, {"translation", {0, kBoxSize / 2, 0}}};
    doc.json["scenes"]["default"] = {{"nodes", {"box"}}};
    doc.json["scene"] = "default";
    return doc;
}

// A batched model without features around `glb`.
Bytes FeaturelessB3dm(const Bytes& glb)
{
    Table features;
    // A length of 0 declares no features, so the glTF needs no batch ids and the batch table stays
    // empty.
    features.json["BATCH_LENGTH"] = 0;
    return B3dm(features, Table(), glb);
}

// The box's document as glTF 0.8 wrote it: the version at the top, the
// material's technique in instanceTechnique, the technique's program and
// states (as flags) in its pass, `primitive` for `mode`, one GL type per
// accessor, the node's rotation as an axis and an angle.
void WriteAs08(Json& json)
{
    // Tied to LitBox's float form: the ids "box" and the accessor types are taken as given, and
    // operator[] would quietly create nulls for keys that are not there.
    json.erase("asset");
    json["version"] = "0.8";
    json["allExtensions"] = json["extensionsUsed"];
    json.erase("extensionsUsed");
    Json& material = json["materials"]["box"];
    // The right side is built in full before the assignment, so it still reads the `technique`
    // that it replaces.
    material = {{"instanceTechnique", {{"technique", material["technique"]}, {"values", Json::object()}}}};
    Json& technique = json["techniques"]["box"];
    technique["pass"] = "defaultPass";
    technique["passes"]["defaultPass"] = {
        {"instanceProgram", {{"program", technique["program"]}, {"attributes", technique["attributes"]}, {"uniforms", technique["uniforms"]}}},
        {"states", {{"depthTestEnable", true}, {"cullFaceEnable", true}, {"blendEnable", false}, {"depthMask", true}}}};
    // Erased only after the pass has copied them; the other way round the pass would be filled
    // with nulls.
    for (const char* key : {"program", "attributes", "uniforms", "states"})
        technique.erase(key);
    for (Json& primitive : json["meshes"]["box"]["primitives"]) {
        primitive["primitive"] = primitive["mode"];
        primitive.erase("mode");
    }
    for (Json& accessor : json["accessors"]) {
        // Has to be a copy, since the next line overwrites the value it came from.
        const std::string type = accessor["type"];
        // Positions and normals become FLOAT_VEC3; the scalar indices keep their component type,
        // UNSIGNED_SHORT, as the GL type.
        accessor["type"] = type == "VEC3" ? 35665 : int(accessor["componentType"]);
        accessor.erase("componentType");
    }
    // As an axis and an angle this is no turn at all. Read as a quaternion, the same four numbers
    // would be a half turn about Y.
    json["nodes"]["box"]["rotation"] = {0, 1, 0, 0};
}

void RenameBody(Json& json)
{
    // The views point to their buffer by id and so have to follow the new name. Offsets and
    // lengths stay, as the bytes do not change.
    json["buffers"]["KHR_binary_glTF"] = json["buffers"]["binary_glTF"];
    json["buffers"].erase("binary_glTF");
    for (auto& view : json["bufferViews"])
        view["buffer"] = "KHR_binary_glTF";
}

// A tileset of the one tile `content`, a box standing on its ground.
Json OneTileTileset(const std::string& content)
{
    // Centre (0, 0, 2) with half axes of 2 covers x and y from -2 to 2 and z from 0 to 4, which is
    // the box once glTF's Y up is turned to the tiles' Z up.
    return {{"asset", {{"version", "1.0"}}},
            {"geometricError", 10},
            {"root", {{"boundingVolume", {{"box", {0, 0, 2, 2, 0, 0, 0, 2, 0, 0, 0, 2}}}},
                      {"geometricError", 0},
                      {"content", {{"uri", content}}}}}};
}

// The float box whose vertex shader is the file `uri`.
Bytes BoxNamingShader(const std::string& uri)
{
    // The edit replaces the vertex shader's whole entry, so the URI is the only source left for
    // it; the fragment shader stays as LitBox made it.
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
    WriteFile((set / "shaders" / "box.glsl").string(), std::string(kLitVertex));
    // This file does exist, so whether escape.json shows its box depends on the reader's rule
    // about folders and not on a missing file.
    WriteFile((folder / "siblings" / "outside" / "box.glsl").string(), std::string(kLitVertex));
    // The URIs are relative to the tile in set/tiles: one step up reaches set, two steps reach
    // siblings.
    const std::pair<const char*, const char*> tiles[] = {
        {"box", "../shaders/box.glsl"}, {"escape", "../../outside/box.glsl"}, {"link", "../shaders/link.glsl"}};
    for (const auto& [name, uri] : tiles) {
        WriteFile((set / "tiles" / (std::string(name) + ".b3dm")).string(), BoxNamingShader(uri));
        // Each tile gets its own tileset, so each case can be loaded alone.
        WriteFile((set / (std::string(name) + ".json")).string(),
                  OneTileTileset("tiles/" + std::string(name) + ".b3dm").dump(2) + "\n");
    }
}

// The box of LitBox in glTF 2.0: an orange dielectric, 4 m, on the ground.
Document2 LitBox2()
{
    Document2 doc;
    Geometry box = Box();
    for (size_t i = 0; i < box.positions.size(); ++i)
        box.positions[i] *= kBoxSize;
    // Metalness is written out because glTF assumes 1 when it is absent. The zeros used as indices
    // below hold because this function pushes one material, one mesh and one node into a new
    // document.
    doc.Push("materials", {{"pbrMetallicRoughness", {{"baseColorFactor", {0.9, 0.6, 0.2, 1.0}}, {"metallicFactor", 0.0}}}});
    const Json attributes = {{"POSITION", doc.AddFloats(box.positions, "VEC3")}, {"NORMAL", doc.AddFloats(box.normals, "VEC3")}};
    const Json primitive = {{"attributes", attributes}, {"indices", doc.AddIndices(box.indices, kUnsignedShort)},
                            {"material", 0}, {"mode", kTriangles}};
    doc.Push("meshes", {{"primitives", Json::array({primitive})}});
    doc.Push("nodes", {{"mesh", 0}, {"translation", {0.0, kBoxSize / 2, 0.0}}});
    doc.Push("scenes", {{"nodes", {0}}});
    doc.json["scene"] = 0;
    return doc;
}

// A glTF's JSON with a CESIUM_RTC centre that puts the box 10 m east.
void AddRtcCentre(Json& json)
{
    // Works without an existing list too: nlohmann turns the null made for a missing key into an
    // array.
    json["extensionsUsed"].push_back("CESIUM_RTC");
    // X is the same axis with Y up or Z up, so the shift needs no conversion between glTF and
    // tile.
    json["extensions"]["CESIUM_RTC"] = {{"center", {10.0, 0.0, 0.0}}};
}

// How a tile of RowTileset gets to its place: by its transform, or by
// what its content says (CESIUM_RTC), the tile's volume standing there.
enum class Placed { ByTransform, ByContent };

// A tileset of tiles standing side by side along X, each a box volume of
// 4 m around its content, and a root volume about them all.
Json RowTileset(const char* version, const std::vector<std::pair<std::string, float>>& tiles, Placed placed)
{
    Json children = Json::array();
    // Reads the first tile, so `tiles` must not be empty.
    float low = tiles.front().second, high = low;
    for (const auto& [uri, x] : tiles) {
        const bool moved = placed == Placed::ByTransform;
        // A transform carries the tile's volume along with its content, so the volume then stays
        // at 0. Without one, the volume itself has to stand at x.
        Json tile = {{"boundingVolume", {{"box", {moved ? 0 : x, 0, 2, 2, 0, 0, 0, 2, 0, 0, 0, 2}}}},
                     {"geometricError", 0},
                     {"content", {{"uri", uri}}}};
        // Column-major, so the translation is in the last four numbers.
        if (moved)
            tile["transform"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
        children.push_back(tile);
        low = std::min(low, x);
        high = std::max(high, x);
    }
    // Half a box, 2, is added at either end: tiles at -4 and 4 give centre 0 and half width 6,
    // covering -6 to 6, and a single tile at 10 covers 8 to 12.
    return {{"asset", {{"version", version}}},
            {"geometricError", 10},
            {"root", {{"boundingVolume", {{"box", {(low + high) / 2, 0, 2, (high - low) / 2 + 2, 0, 0, 0, 2, 0, 0, 0, 2}}}},
                      {"geometricError", 10},
                      {"refine", "ADD"},
                      {"children", children}}}};
}

// v11/: a tileset of 3D Tiles 1.1 whose tiles are glTF files, 1.0 on the
// left and 2.0 on the right; rtc/: the box moved by CESIUM_RTC, in glTF 1.0
// and 2.0 tiles.
void WriteGltfContent(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "v11");
    WriteFile((folder / "v11" / "box1.glb").string(), LitBox(Normals::Float).GlbBytes());
    LitBox2().WriteGlb((folder / "v11" / "box2.glb").string());
    WriteFile((folder / "v11" / "tileset.json").string(),
              RowTileset("1.1", {{"box1.glb", -4.0f}, {"box2.glb", 4.0f}}, Placed::ByTransform).dump(2) + "\n");
    std::filesystem::create_directories(folder / "rtc");
    WriteFile((folder / "rtc" / "rtc1.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Float).GlbBytes(AddRtcCentre)));
    Document2 moved = LitBox2();
    AddRtcCentre(moved.json);
    WriteFile((folder / "rtc" / "rtc2.b3dm").string(), FeaturelessB3dm(moved.GlbBytes()));
    // The 2.0 box without a centre, and without a tileset written for it.
    WriteFile((folder / "rtc" / "rtc2-alone.b3dm").string(), FeaturelessB3dm(LitBox2().GlbBytes()));
    for (const char* name : {"rtc1", "rtc2"})
        WriteFile((folder / "rtc" / (std::string(name) + ".json")).string(),
                  RowTileset("1.0", {{std::string(name) + ".b3dm", 10.0f}}, Placed::ByContent).dump(2) + "\n");
}

// A plane of 64 x 64 points, 4 m a side, in four quadrant colours, each
// quadrant's number a per-point property of the batch table.
struct PlanePoints {
    std::vector<float> positions;
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> quadrant;
};

PlanePoints Plane()
{
    const int side = 64;
    const std::uint8_t colours[4][3] = {{230, 40, 30}, {40, 200, 60}, {40, 80, 230}, {240, 210, 40}};
    PlanePoints p;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            // Dividing by side - 1 puts the outer points right on the edges: c = 0 gives -2 and c
            // = 63 gives 2.
            p.positions.insert(p.positions.end(), {4.0f * (float(c) / (side - 1) - 0.5f), 4.0f * (float(r) / (side - 1) - 0.5f), 0});
            // The column half adds 1 and the row half adds 2, so c = 40, r = 10 is quadrant 1. The
            // border runs between points 31 and 32, on either side of 0, which gives each quadrant
            // 32 x 32 points.
            const std::uint8_t q = static_cast<std::uint8_t>((c < side / 2 ? 0 : 1) + (r < side / 2 ? 0 : 2));
            p.rgb.insert(p.rgb.end(), colours[q], colours[q] + 3);
            p.quadrant.push_back(q);
        }
    return p;
}

Bytes PlainPlanePnts(const PlanePoints& p)
{
    Table features;
    features.json["POINTS_LENGTH"] = p.quadrant.size();
    features.AddBinary("POSITION", p.positions.data(), p.positions.size() * 4, 4);
    features.AddBinary("RGB", p.rgb.data(), p.rgb.size(), 1);
    Table batch;
    // One value per point, in the order of the positions: with no batch ids in the feature table,
    // a point's own index picks its value.
    batch.AddBinary("quadrant", p.quadrant.data(), p.quadrant.size(), 1, {{"componentType", "UNSIGNED_BYTE"}, {"type", "SCALAR"}});
    return Pnts(features, batch);
}

// The plane's positions, colours and quadrants as one Draco bitstream;
// `ids` receives their attributes' unique ids.
Bytes EncodePlane(const PlanePoints& p, std::uint32_t ids[3])
{
    const auto n = static_cast<draco::PointIndex::ValueType>(p.quadrant.size());
    draco::PointCloudBuilder builder;
    builder.Start(n);
    const int position = builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
    const int colour = builder.AddAttribute(draco::GeometryAttribute::COLOR, 3, draco::DT_UINT8);
    const int quadrant = builder.AddAttribute(draco::GeometryAttribute::GENERIC, 1, draco::DT_UINT8);
    // The strides 12, 3 and 1 are bytes per point and must match the component counts and types
    // added above.
    builder.SetAttributeValuesForAllPoints(position, p.positions.data(), 12);
    builder.SetAttributeValuesForAllPoints(colour, p.rgb.data(), 3);
    builder.SetAttributeValuesForAllPoints(quadrant, p.quadrant.data(), 1);
    // false skips the merging of duplicates, so the cloud keeps the number of points that
    // POINTS_LENGTH declares.
    std::unique_ptr<draco::PointCloud> cloud = builder.Finalize(false);
    if (!cloud)
        throw std::runtime_error("Draco made no point cloud of the plane");
    const int attributes[3] = {position, colour, quadrant};
    // AddAttribute returned indices within the cloud, while the tile refers to unique ids, so
    // these are asked from the finished cloud.
    for (int i = 0; i < 3; ++i)
        ids[i] = cloud->attribute(attributes[i])->unique_id();
    draco::Encoder encoder;
    // 14 bits over 4 m make steps of about 0.24 mm. Colours and quadrants are bytes with no
    // quantisation set, so they come back exactly.
    encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, 14);
    draco::EncoderBuffer out;
    if (!encoder.EncodePointCloudToBuffer(*cloud, &out).ok())
        throw std::runtime_error("Draco did not encode the plane");
    return Bytes(out.data(), out.data() + out.size());
}

// The plane with its properties in a Draco bitstream, as
// 3DTILES_draco_point_compression writes it: the compressed semantics stay
// declared in both tables, their bytes are the bitstream's.
Bytes DracoPlanePnts(const PlanePoints& p)
{
    std::uint32_t ids[3] = {0, 0, 0};
    const Bytes bitstream = EncodePlane(p, ids);
    Table features;
    features.json["POINTS_LENGTH"] = p.quadrant.size();
    // These offsets only keep the semantics declared; the data's real place is the byte range
    // given in the extension.
    features.json["POSITION"] = {{"byteOffset", 0}};
    features.json["RGB"] = {{"byteOffset", 0}};
    features.json["extensions"]["3DTILES_draco_point_compression"] = {
        {"properties", {{"POSITION", ids[0]}, {"RGB", ids[1]}}}, {"byteOffset", 0}, {"byteLength", bitstream.size()}};
    // The bitstream is the whole body, which makes the extension's offset 0 right. Anything put
    // before it would have to move that offset.
    features.body = bitstream;
    Table batch;
    batch.json["quadrant"] = {{"byteOffset", 0}, {"componentType", "UNSIGNED_BYTE"}, {"type", "SCALAR"}};
    // The id refers to the bitstream in the feature table, so the batch table has no body. Sharing
    // one bitstream keeps quadrants matched to their points even where Draco reorders them.
    batch.json["extensions"]["3DTILES_draco_point_compression"] = {{"properties", {{"quadrant", ids[2]}}}};
    return Pnts(features, batch);
}

// Four walls side by side along X, lit as the box is, one feature each
// (their batch ids in _BATCHID).
Document FourWalls()
{
    const Geometry box = Box();
    std::vector<float> positions, normals, batchIds;
    std::vector<std::uint32_t> indices;
    for (int wall = 0; wall < 4; ++wall) {
        // Taken before this wall's vertices are added, so it is 0, 24, 48 and 72 in turn.
        const std::uint32_t base = static_cast<std::uint32_t>(positions.size() / 3);
        for (size_t v = 0; v < box.positions.size() / 3; ++v) {
            // Wall centres come out at x = -3.375, -1.125, 1.125 and 3.375. Each wall is 1.5 wide,
            // which leaves gaps of 0.75.
            positions.insert(positions.end(), {(box.positions[v * 3] + 1.5f * float(wall) - 2.25f) * 1.5f,
                                               box.positions[v * 3 + 1] * kBoxSize, box.positions[v * 3 + 2] * 0.5f});
            // Copied unchanged despite the uneven scale: box normals lie along the axes, and
            // scaling along the axes does not turn them.
            normals.insert(normals.end(), box.normals.begin() + long(v * 3), box.normals.begin() + long(v * 3 + 3));
            batchIds.push_back(float(wall));
        }
        for (std::uint32_t i : box.indices)
            indices.push_back(base + i);
    }
    Document doc(true);
    doc.json["extensionsUsed"] = {"KHR_binary_glTF"};
    doc.AddFloats("positions", positions, "VEC3");
    doc.AddFloats("normals", normals, "VEC3");
    doc.AddFloats("batchIds", batchIds, "SCALAR");
    doc.AddIndices("indices", indices, kUnsignedShort);
    // The technique reads no batch id; styling declares its own.
    const Document box2 = LitBox(Normals::Float);
    doc.AddShader("boxVS", kVertexShader, kLitVertex, "");
    doc.AddShader("boxFS", kFragmentShader, kOrangeFragment, "");
    // The borrowed program and technique refer to boxVS, boxFS and box by name, so the ids used
    // here have to stay the same as LitBox's.
    doc.json["programs"]["box"] = box2.json["programs"]["box"];
    doc.json["techniques"]["box"] = box2.json["techniques"]["box"];
    doc.json["materials"]["box"] = {{"technique", "box"}};
    doc.json["meshes"]["box"] = {{"primitives", {{{"attributes", {{"POSITION", "positions"}, {"NORMAL", "normals"}, {"_BATCHID", "batchIds"}}},
                                                  {"indices", "indices"}, {"material", "box"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["box"] = {{"meshes", {"box"}}, {"translation", {0, kBoxSize / 2, 0}}};
    doc.json["scenes"]["default"] = {{"nodes", {"box"}}};
    doc.json["scene"] = "default";
    return doc;
}

// The box with a KHR_materials_common white LAMBERT material and a colour
// per vertex: red on its west side, blue on its east.
Bytes VertexColouredBox()
{
    Document doc(true);
    Geometry box = Box();
    std::vector<float> colours;
    for (size_t v = 0; v < box.positions.size() / 3; ++v) {
        // Corners lie at -0.5 or 0.5, so none is on the border. Faces that reach from one side to
        // the other blend from red to blue.
        const bool west = box.positions[v * 3] < 0;
        colours.insert(colours.end(), {west ? 0.9f : 0.1f, 0.1f, west ? 0.1f : 0.9f, 1.0f});
    }
    for (float& p : box.positions)
        p *= kBoxSize;
    doc.json["extensionsUsed"] = {"KHR_binary_glTF", "KHR_materials_common"};
    doc.AddFloats("positions", box.positions, "VEC3");
    doc.AddFloats("normals", box.normals, "VEC3");
    doc.AddFloats("colours", colours, "VEC4");
    doc.AddIndices("indices", box.indices, kUnsignedShort);
    // The document has no technique or shaders, so the extension alone says how to draw the box.
    // White diffuse leaves the vertex colours as they are when multiplied.
    doc.json["materials"]["box"] = {
        {"extensions", {{"KHR_materials_common", {{"technique", "LAMBERT"}, {"values", {{"diffuse", {1, 1, 1, 1}}}}}}}}};
    doc.json["meshes"]["box"] = {{"primitives", {{{"attributes", {{"POSITION", "positions"}, {"NORMAL", "normals"}, {"COLOR_0", "colours"}}},
                                                  {"indices", "indices"}, {"material", "box"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["box"] = {{"meshes", {"box"}}, {"translation", {0, kBoxSize / 2, 0}}};
    doc.json["scenes"]["default"] = {{"nodes", {"box"}}};
    doc.json["scene"] = "default";
    return FeaturelessB3dm(doc.GlbBytes());
}

// Four walls (the tile's features): two of a building, two of a kiosk,
// both of one block, as a
// class hierarchy: in the extension, its class ids in the binary body; or
// in the early HIERARCHY property, everything in JSON.
Table HierarchyBatchTable(bool early)
{
    Table batch;
    // Instances are numbered across all classes: walls 0 to 3, building 4, kiosk 5, block 6.
    // parentIds holds one entry per counted parent, six in all: walls 0 and 1 belong to 4, walls 2
    // and 3 to 5, and 4 and 5 to 6. The block has none and adds no entry.
    Json hierarchy = {
        {"classes",
         {{{"name", "Wall"}, {"length", 4}, {"instances", {{"color", {"white", "red", "yellow", "gray"}}}}},
          {{"name", "Building"}, {"length", 1}, {"instances", {{"name", {"Town hall"}}}}},
          {{"name", "Kiosk"}, {"length", 1}, {"instances", {{"name", {"Newsstand"}}}}},
          {{"name", "Block"}, {"length", 1}, {"instances", {{"name", {"Market block"}}}}}}},
        {"instancesLength", 7},
        {"parentCounts", {1, 1, 1, 1, 1, 1, 0}},
        {"parentIds", {4, 4, 5, 5, 6, 6}}};
    // One index into `classes` per instance. The walls come first because a feature's batch id is
    // its instance number.
    const std::vector<std::uint16_t> classIds{0, 0, 0, 0, 1, 2, 3};
    const std::vector<float> heights{3.5f, 3.5f, 2.5f, 2.5f};
    if (early) {
        hierarchy["classIds"] = classIds;
        hierarchy["classes"][0]["instances"]["height"] = heights;
        batch.json["HIERARCHY"] = hierarchy;
        return batch;
    }
    batch.AddBinary("classIds", classIds.data(), classIds.size() * 2, 2, {{"componentType", "UNSIGNED_SHORT"}});
    // The class ids take 14 bytes, so alignment to 4 starts the heights at byte 16.
    batch.AddBinary("height", heights.data(), heights.size() * 4, 4, {{"componentType", "FLOAT"}, {"type", "SCALAR"}});
    // AddBinary leaves its reference at the top of the batch table. It is copied into the
    // hierarchy and then erased there, or it would also read as an ordinary property of each
    // feature.
    hierarchy["classIds"] = batch.json["classIds"];
    hierarchy["classes"][0]["instances"]["height"] = batch.json["height"];
    batch.json.erase("classIds");
    batch.json.erase("height");
    batch.json["extensions"]["3DTILES_batch_table_hierarchy"] = hierarchy;
    return batch;
}

Bytes HierarchyB3dm(bool early)
{
    Table features;
    // Counts the walls alone, matching batch ids 0 to 3 of FourWalls, and not the hierarchy's 7
    // instances.
    features.json["BATCH_LENGTH"] = 4;
    return B3dm(features, HierarchyBatchTable(early), FourWalls().GlbBytes());
}

} // namespace

void WriteTileReadings(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    // The plain case. The next three files hold the same box in other encodings, so their pictures
    // can be compared with this one.
    WriteFile((folder / "box-float.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Float).GlbBytes()));
    WriteFile((folder / "box-oct.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Oct).GlbBytes()));
    WriteFile((folder / "legacy-body.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Float).GlbBytes(RenameBody)));
    WriteFile((folder / "gltf08.b3dm").string(), FeaturelessB3dm(LitBox(Normals::Float).GlbBytes(WriteAs08)));
    WriteFile((folder / "hierarchy.b3dm").string(), HierarchyB3dm(false));
    WriteFile((folder / "hierarchy-early.b3dm").string(), HierarchyB3dm(true));
    WriteFile((folder / "vertex-colours.b3dm").string(), VertexColouredBox());
    WriteSiblingFolders(folder);
    WriteGltfContent(folder);
    // Both point tiles come from this one set, so the Draco form can be checked against the plain
    // one.
    const PlanePoints plane = Plane();
    WriteFile((folder / "plane.pnts").string(), PlainPlanePnts(plane));
    WriteFile((folder / "plane-draco.pnts").string(), DracoPlanePnts(plane));
}

} // namespace examples
