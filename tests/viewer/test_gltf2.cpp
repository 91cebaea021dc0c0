// glTF 2.0 through the viewer: the loader's reading of 2.0 accessors,
// extensions and files into the same model as 1.0, and on screen what
// proves the generated techniques right (highlights by roughness, alpha
// modes, a KHR_techniques_webgl file drawn exactly as its 1.0 original).
#include "Pictures.h"
#include "TestFiles.h"
#include "ViewerTest.h"

#include "gltf/Accessors.h"
#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace viewertest;

// Folder of the example models that the tests below open; a fixture's or model's path is added to
// it after a slash.
const std::string kExamples = VEXA_EXAMPLES_DIR;

// Adds the values' raw bytes in the machine's own order, which must be little-endian for the
// result to be valid glTF data. T is named at each call because plain literals would otherwise be
// taken as int. Nothing is padded here, so callers add the filler values that keep later data
// aligned.
template <class T>
void Append(std::vector<std::uint8_t>& bytes, std::initializer_list<T> values)
{
    for (T v : values) {
        const size_t at = bytes.size();
        // Growing may move the storage, so the write address is taken from data() only after the
        // resize.
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &v, sizeof(T));
    }
}

// A triangle in glTF 2.0: positions as normalised 16-bit integers
// (KHR_mesh_quantization), 8-bit indices, one red material.
Json Triangle2()
{
    // The layout is 24 bytes of positions, then 3 index bytes and one filler byte, 28 in all. The
    // loader's messages quoted in BrokenFilesFailWithOneLine carry these sizes, so a change here
    // changes those texts too.
    std::vector<std::uint8_t> bytes;
    // The fourth value of each vertex is filler that makes the 6-byte position match the view's
    // stride of 8. Being normalised, 32767 reads as 1, which gives the corners (0, 0, 0), (1, 0,
    // 0) and (0, 1, 0).
    Append<std::int16_t>(bytes, {0, 0, 0, 0, 32767, 0, 0, 0, 0, 32767, 0, 0}); // 8 bytes a vertex
    Append<std::uint8_t>(bytes, {0, 1, 2, 0});
    // Callers change this document by index: view and accessor 0 hold the positions, view and
    // accessor 1 the indices, so the first view or accessor a test adds is number 2. The extra
    // pair of braces around a single object makes it a list of one.
    return {{"asset", {{"version", "2.0"}}},
            {"extensionsUsed", {"KHR_mesh_quantization"}},
            {"extensionsRequired", {"KHR_mesh_quantization"}},
            {"buffers", {{{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}}}},
            {"bufferViews", {{{"buffer", 0}, {"byteLength", 24}, {"byteStride", 8}},
                             {{"buffer", 0}, {"byteOffset", 24}, {"byteLength", 3}}}},
            {"accessors", {{{"bufferView", 0}, {"componentType", 5122}, {"normalized", true}, {"count", 3},
                            {"type", "VEC3"}, {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
                           {{"bufferView", 1}, {"componentType", 5121}, {"count", 3}, {"type", "SCALAR"}}}},
            {"materials", {{{"name", "red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}}},
            {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
            {"nodes", {{{"name", "tri"}, {"mesh", 0}}}},
            {"scenes", {{{"nodes", {0}}}}},
            {"scene", 0}};
}

// Flat list of x, y, z for the first primitive of the first mesh. Neither the attribute nor the
// accessor is checked for null before it is dereferenced, so the model must have a mesh whose
// first primitive has a POSITION.
std::vector<float> Positions(const gltf::Model& model)
{
    const gltf::Primitive& primitive = model.meshes.begin()->primitives.at(0);
    return gltf::ReadFloats(model, *model.accessors.Find(*primitive.Attribute("POSITION")));
}

TEST(Gltf2Loader, ReadsANormalisedTriangleIntoTheSameModel)
{
    ScratchFolder folder("gltf2");
    const gltf::Model model = gltf::LoadModel(folder.WriteJson("tri.gltf", Triangle2()));
    EXPECT_EQ(model.version, "2.0");
    EXPECT_EQ(gltf::PlaceScene(model).size(), 1u);
    // Without normals the triangle gets flat ones, one vertex per corner.
    const std::vector<float> positions = Positions(model);
    // Three corners of three floats each. The exact comparison that follows holds because 32767
    // divided by 32767 is exactly 1.
    ASSERT_EQ(positions.size(), 9u);
    EXPECT_EQ(positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    const gltf::Primitive& primitive = model.meshes.begin()->primitives.at(0);
    // The file has no NORMAL, so this reads what the loader made. The edges (1, 0, 0) and (0, 1,
    // 0) have the cross product (0, 0, 1), which each corner must carry.
    const std::vector<float> normals = gltf::ReadFloats(model, *model.accessors.Find(*primitive.Attribute("NORMAL")));
    EXPECT_EQ(normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
    const gltf::Material& material = *model.materials.Find(primitive.material);
    EXPECT_EQ(material.name, "red");
    // Fatal, since the next line dereferences the same value.
    ASSERT_NE(material.Value("u_baseColorFactor"), nullptr);
    EXPECT_EQ(*material.Value("u_baseColorFactor"), Json::array({1, 0, 0, 1}));
    EXPECT_TRUE(model.unsupported.empty());
}

TEST(Gltf2Loader, SparseAccessorsReplaceTheirElements)
{
    // Positions start as zeros (no buffer view) and the sparse part sets
    // two of the three; a second accessor overrides a view's vertex.
    Json j = Triangle2();
    // The first 28 bytes repeat Triangle2's, so views 0 and 1 stay valid. The sparse indices
    // follow at byte 28 (two of 2 bytes) and the values at 32 (six floats, 24 bytes), which keeps
    // the floats on a multiple of 4.
    std::vector<std::uint8_t> bytes;
    Append<std::int16_t>(bytes, {0, 0, 0, 0, 32767, 0, 0, 0, 0, 32767, 0, 0});
    Append<std::uint8_t>(bytes, {0, 1, 2, 0});
    Append<std::uint16_t>(bytes, {1, 2});
    Append<float>(bytes, {2, 0, 0, 0, 3, 0});
    // The whole entry is replaced so that byteLength grows to 56 together with the data.
    j["buffers"][0] = {{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}};
    // These two become views 2 and 3, the numbers the sparse accessor names.
    j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 28}, {"byteLength", 4}});
    j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 32}, {"byteLength", 24}});
    // Replaces the position accessor whole. Without a bufferView its base is zeros, and the sparse
    // part then writes (2, 0, 0) to vertex 1 and (0, 3, 0) to vertex 2. The 16-bit positions at
    // the start of the buffer are no longer read, so a 1 in the result would mean that the old
    // view was used.
    j["accessors"][0] = {{"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
                         {"sparse", {{"count", 2}, {"indices", {{"bufferView", 2}, {"componentType", 5123}}},
                                     {"values", {{"bufferView", 3}}}}}};
    ScratchFolder folder("gltf2");
    const gltf::Model model = gltf::LoadModel(folder.WriteJson("sparse.gltf", j));
    EXPECT_EQ(Positions(model), (std::vector<float>{0, 0, 0, 2, 0, 0, 0, 3, 0}));
}

// One way to damage a valid document. The change is made in place on the document handed in, so
// each case needs a copy of its own.
struct LoadFault {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* message; // after "FILE: "
};

// Compares the whole text of the error, so path must be the very string the message opens with.
// Its checks are not fatal, which lets a table of cases run on after one fails. An exception of
// another type is not caught here and fails the calling test.
void ExpectLoadError(const std::string& path, const LoadFault& c)
{
    try {
        gltf::LoadModel(path);
        ADD_FAILURE() << c.name << ": loaded";
    } catch (const gltf::LoadError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": " + c.message) << c.name;
    }
}

TEST(Gltf2Loader, BrokenFilesFailWithOneLine)
{
    // Each case makes one change to Triangle2, whose sizes explain the numbers in the messages.
    // Five positions at stride 8 would end at 4 * 8 + 6 = 38, past view 0's 24 bytes, while the
    // original three end at 22. A second view of 300 bytes from 24 would end at 324 in a buffer of
    // 28.
    const std::vector<LoadFault> cases = {
        {"unknown required extension", [](Json& j) { j["extensionsRequired"].push_back("EXT_unheard_of"); },
         "requires the glTF extension EXT_unheard_of, which this viewer does not support"},
        {"buffer outside the folder", [](Json& j) { j["buffers"][0]["uri"] = "../outside.bin"; },
         "buffer or image: URI \"../outside.bin\" leads outside the model's folder"},
        {"absolute buffer path", [](Json& j) { j["buffers"][0]["uri"] = "/etc/hostname"; },
         "buffer or image: URI \"/etc/hostname\" is an absolute path; only files beside the model are read"},
        {"accessor beyond its view", [](Json& j) { j["accessors"][0]["count"] = 5; },
         "accessor 0 reads 5 elements of 6 bytes, beyond the 24 bytes of buffer view 0"},
        {"view beyond its buffer", [](Json& j) { j["bufferViews"][1]["byteLength"] = 300; },
         "buffer view 1 (300 bytes from 24) lies beyond the 28 bytes of buffer 0"},
        {"index beyond the vertices",
         [](Json& j) {
             // The same 28 bytes with the last index turned from 2 into 7. As the length is
             // unchanged, the buffer's byteLength still fits and the index is the one thing wrong.
             std::vector<std::uint8_t> bytes;
             Append<std::int16_t>(bytes, {0, 0, 0, 0, 32767, 0, 0, 0, 0, 32767, 0, 0});
             Append<std::uint8_t>(bytes, {0, 1, 7, 0});
             j["buffers"][0]["uri"] = DataUri(bytes);
         },
         "primitive 0 of mesh 0: index 7 is beyond its 3 vertices"},
        {"sparse index beyond the accessor",
         [](Json& j) {
             // The index read is the low byte of the second vertex's x: 255.
             j["accessors"][0]["sparse"] = {{"count", 1}, {"indices", {{"bufferView", 0}, {"componentType", 5121},
                                                                        {"byteOffset", 8}}},
                                            {"values", {{"bufferView", 0}}}};
         },
         "accessor 0's sparse index 255 is beyond the accessor's 3 elements"},
        {"node naming no mesh", [](Json& j) { j["nodes"][0]["mesh"] = 4; }, "there is no mesh 4"},
        {"image in a view beyond its buffer",
         [](Json& j) {
             // Becomes view 2. It would end at 20 + 100 = 120 in a buffer of 28 bytes.
             j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 20}, {"byteLength", 100}});
             // No material or texture uses this image, and the load must fail all the same.
             j["images"] = {{{"bufferView", 2}, {"mimeType", "image/png"}}};
         },
         "buffer view 2 (100 bytes from 20) lies beyond the 28 bytes of buffer 0"},
        {"instances without attributes",
         [](Json& j) { j["nodes"][0]["extensions"]["EXT_mesh_gpu_instancing"] = {{"attributes", Json::object()}}; },
         "node 0: EXT_mesh_gpu_instancing has no TRANSLATION, ROTATION or SCALE attribute"},
        {"instance rotations of three components",
         [](Json& j) {
             // Accessor 0 holds the positions, a VEC3, where a rotation is a quaternion of four
             // components.
             j["nodes"][0]["extensions"]["EXT_mesh_gpu_instancing"] = {{"attributes", {{"ROTATION", 0}}}};
         },
         "node 0: EXT_mesh_gpu_instancing attribute ROTATION has 3 components, not 4"},
        {"instance attributes of different counts",
         [](Json& j) {
             // Becomes accessor 2, with two elements against the three of accessor 0. It reads
             // inside view 0, so the differing counts are the fault that is left.
             j["accessors"].push_back({{"bufferView", 0}, {"componentType", 5122}, {"normalized", true},
                                       {"count", 2}, {"type", "VEC3"}});
             j["nodes"][0]["extensions"]["EXT_mesh_gpu_instancing"] = {
                 {"attributes", {{"TRANSLATION", 0}, {"SCALE", 2}}}};
         },
         "node 0: EXT_mesh_gpu_instancing attribute SCALE has 2 instances, the others 3"},
        {"instance attribute naming no accessor",
         [](Json& j) {
             // The document has accessors 0 and 1.
             j["nodes"][0]["extensions"]["EXT_mesh_gpu_instancing"] = {{"attributes", {{"TRANSLATION", 9}}}};
         },
         "there is no accessor 9"},
    };
    for (const LoadFault& c : cases) {
        ScratchFolder folder("gltf2-bad");
        // Built anew for each case, so that one case's damage does not carry over into the next.
        Json j = Triangle2();
        c.breakIt(j);
        ExpectLoadError(folder.WriteJson("bad.gltf", j), c);
    }
}

TEST(Gltf2Loader, AVariantMappingNamingNoMaterialFailsWithOneLine)
{
    // The document has one material, number 0, and its single variant maps to material 3. The same
    // file is loaded twice: without a variant, which must succeed, and with \"spare\" asked for,
    // which must fail. This shows that the error comes from the variant chosen and not from the
    // file as such.
    Json j = Triangle2();
    j["extensions"]["KHR_materials_variants"] = {{"variants", {{{"name", "spare"}}}}};
    j["meshes"][0]["primitives"][0]["extensions"]["KHR_materials_variants"] = {
        {"mappings", {{{"material", 3}, {"variants", {0}}}}}};
    ScratchFolder folder("gltf2-bad");
    const std::string path = folder.WriteJson("bad.gltf", j);
    EXPECT_NO_THROW(gltf::LoadModel(path)) << "only the variant shown is read";
    try {
        // The last argument names the variant to show.
        gltf::LoadModel(path, {}, nullptr, std::nullopt, "spare");
        ADD_FAILURE() << "loaded";
    } catch (const gltf::LoadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  path + ": primitive 0 of mesh 0: KHR_materials_variants maps variant \"spare\" to no material (3)");
    }
}

TEST(Gltf2Loader, UnknownOptionalExtensionsAreNamed)
{
    Json j = Triangle2();
    // Listed as used but not as required, so the load goes on and the name is reported in the
    // model. The same name under extensionsRequired stops the load in BrokenFilesFailWithOneLine.
    // Comparing the whole list also checks that KHR_mesh_quantization, which the file uses too, is
    // not reported.
    j["extensionsUsed"].push_back("EXT_unheard_of");
    ScratchFolder folder("gltf2");
    const gltf::Model model = gltf::LoadModel(folder.WriteJson("tri.gltf", j));
    EXPECT_EQ(model.unsupported, std::vector<std::string>{"extension EXT_unheard_of"});
}

TEST(Gltf2Loader, DracoAndMeshoptGeometryDecodesToTheSphere)
{
    // The same sphere of radius 1 (1280 triangles, 64 of them of no area
    // at the poles), once in each compression.
    const gltf::Model model = gltf::LoadModel(kExamples + "/compressed-spheres.glb");
    // Fatal, because with fewer meshes the loop would pass without having checked both
    // compressions.
    ASSERT_EQ(model.meshes.Size(), 2u);
    for (const gltf::Mesh& mesh : model.meshes) {
        const gltf::Primitive& primitive = mesh.primitives.at(0);
        const std::vector<float> positions = gltf::ReadFloats(model, *model.accessors.Find(*primitive.Attribute("POSITION")));
        const std::vector<float> normals = gltf::ReadFloats(model, *model.accessors.Find(*primitive.Attribute("NORMAL")));
        ASSERT_EQ(positions.size(), normals.size()) << mesh.name;
        // Walks the flat lists one vertex, three floats, at a time; the size check above keeps the
        // normals' indices in range.
        for (size_t i = 0; i < positions.size(); i += 3) {
            const float radius = std::sqrt(positions[i] * positions[i] + positions[i + 1] * positions[i + 1] +
                                           positions[i + 2] * positions[i + 2]);
            // Fatal, so that a wrong decode stops at its first bad vertex instead of reporting
            // each one. For a position and a normal of length 1, the dot product checked next is
            // the cosine of the angle between them, and 0.99 allows about 8 degrees.
            ASSERT_NEAR(radius, 1.0f, 0.002f) << mesh.name << " vertex " << i / 3;
            // Outward normals: along the position.
            EXPECT_GT(positions[i] * normals[i] + positions[i + 1] * normals[i + 1] + positions[i + 2] * normals[i + 2],
                      0.99f) << mesh.name << " vertex " << i / 3;
        }
        // Draco drops some of the zero-area triangles at the poles.
        const size_t corners = gltf::ReadIndices(model, *model.accessors.Find(primitive.indices)).size();
        // Whole triangles, between 1216 * 3 = 3648 corners with the pole triangles dropped and
        // 1280 * 3 = 3840 with all of them kept.
        EXPECT_EQ(corners % 3, 0u) << mesh.name;
        EXPECT_GE(corners, (1280u - 64u) * 3) << mesh.name;
        EXPECT_LE(corners, 1280u * 3) << mesh.name;
    }
}

// Copies the bytes because the position in the string need not be aligned for a 32-bit read. There
// is no range check: at + 4 must not pass the end. The value is read in the machine's order, and a
// .glb stores little-endian.
std::uint32_t Uint32At(const std::string& bytes, size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A .glb with its JSON changed by `change`.
std::vector<std::uint8_t> WithJson(const std::string& glb, const std::function<void(Json&)>& change)
{
    // A .glb opens with a 12-byte header whose last field, at byte 8, is the total length. The
    // JSON chunk follows with its length at 12, its type at 16 and its text from 20; the binary
    // chunk comes after the text.
    const std::uint32_t jsonLength = Uint32At(glb, 12);
    Json document = Json::parse(glb.substr(20, jsonLength));
    change(document);
    std::string json = document.dump();
    // Chunks must end on a multiple of 4, and JSON is padded with spaces. 10 bytes get 2 more; for
    // 8 bytes the outer remainder turns 4 into 0, so nothing is added.
    json.append((4 - json.size() % 4) % 4, ' ');
    // Still holds the old total length, which is overwritten once the new size is known.
    std::string out = glb.substr(0, 12);
    const std::uint32_t length = std::uint32_t(json.size());
    out.append(reinterpret_cast<const char*>(&length), 4);
    // The chunk's type and everything after the old text are copied as they were. The binary chunk
    // keeps its content, so offsets in the JSON that the change leaves alone still point at the
    // same bytes.
    out += glb.substr(16, 4) + json + glb.substr(20 + jsonLength);
    // Taken only after the last append, as it counts the whole file, header included.
    const std::uint32_t total = std::uint32_t(out.size());
    std::memcpy(&out[8], &total, 4);
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

TEST(Gltf2Loader, BrokenCompressedGeometryFailsWithOneLine)
{
    const std::string glb = Slurp(kExamples + "/compressed-spheres.glb");
    // The faults are made in the JSON alone; the compressed bytes are those of the good file, read
    // from disk once for all cases.
    const std::vector<LoadFault> cases = {
        {"Draco bytes cut short",
         [](Json& j) {
             // Follows the extension to the view that holds the Draco stream, so the case does not
             // depend on that view's number.
             const size_t view = j["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"]["bufferView"];
             j["bufferViews"][view]["byteLength"] = 40;
         },
         "primitive 0 of mesh 0: the Draco data does not decode (Failed to decode geometry data.)"},
        {"Draco attribute missing",
         [](Json& j) { j["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"]["attributes"]["NORMAL"] = 9; },
         "primitive 0 of mesh 0: the Draco data has no attribute 9 for NORMAL"},
        {"meshopt bytes cut short",
         [](Json& j) { j["bufferViews"][1]["extensions"]["EXT_meshopt_compression"]["byteLength"] = 30; },
         "buffer view 1: the meshopt data does not decode"},
        {"meshopt stream beyond its buffer",
         [](Json& j) { j["bufferViews"][1]["extensions"]["EXT_meshopt_compression"]["byteOffset"] = 1 << 30; },
         "buffer view 1: the compressed bytes lie beyond buffer 0"},
        {"meshopt mode unknown",
         [](Json& j) { j["bufferViews"][1]["extensions"]["EXT_meshopt_compression"]["mode"] = "SPIRALS"; },
         "buffer view 1: EXT_meshopt_compression mode \"SPIRALS\" with stride 24 is not known"},
    };
    for (const LoadFault& c : cases) {
        ScratchFolder folder("gltf2-bad");
        ExpectLoadError(folder.Write("bad.glb", WithJson(glb, c.breakIt)), c);
    }
}

TEST(Gltf2Loader, ATextureOnACoordinateSetThePrimitiveLacksIsAnError)
{
    const Json fixture = Json::parse(Slurp(kExamples + "/fixtures/gltf2-texcoord-sets.gltf"));
    // The second case sets the coordinate set inside KHR_texture_transform, which takes the place
    // of the texture's own texCoord; the message must therefore name set 3.
    const std::vector<LoadFault> cases = {
        {"texCoord", [](Json& j) { j["materials"][0]["emissiveTexture"]["texCoord"] = 5; },
         "material \"texcoord\" reads its emissive texture from TEXCOORD_5, which primitive 0 of mesh 0 lacks"},
        {"KHR_texture_transform's texCoord",
         [](Json& j) { j["materials"][1]["emissiveTexture"]["extensions"]["KHR_texture_transform"]["texCoord"] = 3; },
         "material \"transform-texcoord\" reads its emissive texture from TEXCOORD_3, which primitive 0 of mesh 1 "
         "lacks"},
        {"unnamed material",
         [](Json& j) {
             // Without a name the message falls back to \"material\" and the index, here
             // material0.
             j["materials"][0].erase("name");
             j["materials"][0]["occlusionTexture"] = {{"index", 0}, {"texCoord", 4}};
         },
         "material \"material0\" reads its occlusion texture from TEXCOORD_4, which primitive 0 of mesh 0 lacks"},
    };
    for (const LoadFault& c : cases) {
        ScratchFolder folder("gltf2-bad");
        // A copy, because the fixture is parsed once and each case damages what it is given.
        Json j = fixture;
        c.breakIt(j);
        ExpectLoadError(folder.WriteJson("bad.gltf", j), c);
    }
}

#ifdef VEXA_VIEWER_PATH

// The pixel at fractions of the width and height, counted from the top left and rounded down. Both
// must stay below 1, since 1 would give the column or row just past the edge. In a picture of
// 320x240, (0.5, 0.2) is pixel (160, 48).
std::array<int, 3> PixelAt(const Picture& p, double fx, double fy)
{
    return p.At(int(fx * p.width), int(fy * p.height));
}

TEST_F(ViewerTest, RougherSpheresShowDimmerHighlights)
{
    // The file's own camera is used so that the spheres land at the pixel positions worked out
    // below.
    const ViewerResult result = Run({kExamples + "/pbr-spheres.glb", "-o", Work("spheres.png"), "--size", "640x480",
                                     "--camera", "file", "-q"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("spheres.png"), picture));
    // The camera shows x in [-6.4, 6.4]: 50 pixels a unit; spheres of radius
    // 1 at x = -4.8, -2.4, ... 4.8 and y = +-1.25.
    for (int row = 0; row < 2; ++row) {
        // The spheres' centres are 2.4 * 50 = 120 pixels apart around the middle: columns 80, 200,
        // 320, 440 and 560. The rows lie about 62 pixels above and below 240, at 178 and 302. The
        // reach of 45 is less than the spheres' radius of 50 pixels.
        std::vector<int> brightest;
        for (int column = 0; column < 5; ++column)
            brightest.push_back(BrightestIn(picture, 320 + (column - 2) * 120, row == 0 ? 178 : 302, 45));
        // Each sphere is compared with its left neighbour, so roughness has to grow from left to
        // right in the model. Equal brightness fails too, which catches highlights that are all
        // clipped to white.
        for (int column = 1; column < 5; ++column)
            EXPECT_LT(brightest[size_t(column)], brightest[size_t(column - 1)])
                << "row " << row << ", column " << column;
    }
}

TEST_F(ViewerTest, AlphaModesCutBlendOrIgnoreTheTexturesAlpha)
{
    // Without the surroundings' light the wall is one colour all over.
    const ViewerResult result = Run({kExamples + "/alpha-modes.gltf", "-o", Work("alpha.png"), "--size", "320x240",
                                     "--camera", "file", "-q", "--environment", "none"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("alpha.png"), picture));
    // Quads of width 2 at x = -2.4, 0, 2.4 in a view of x in [-4, 4]; the
    // left halves of their texture are white with alpha 0.2.
    const std::array<int, 3> wall = PixelAt(picture, 0.5, 0.2);
    // The middle of the quad's left half: the quad spans x from -3.4 to -1.4, so that half is
    // centred at -2.9. That is 1.1 / 8 of the width, pixel 44 of 320.
    const std::array<int, 3> opaqueClear = PixelAt(picture, (4 - 2.9) / 8, 0.5);
    // The same for the middle quad, which spans -1 to 1: its halves are centred at -0.5 and 0.5,
    // pixels 140 and 180.
    const std::array<int, 3> maskClear = PixelAt(picture, (4 - 0.5) / 8, 0.5);
    const std::array<int, 3> maskSolid = PixelAt(picture, (4 + 0.5) / 8, 0.5);
    // The blended quad shows its back: its clear half is on the right.
    const std::array<int, 3> blendClear = PixelAt(picture, (4 + 2.9) / 8, 0.5);
    // Blue tells the two halves of the texture apart: white is high in it, while the orange half
    // is low, as the check of maskSolid shows.
    EXPECT_GT(opaqueClear[2], 200) << "OPAQUE ignores the alpha: white";
    // Exact equality, possible because the wall is evenly coloured. Any trace of the quad left at
    // this pixel would fail it.
    EXPECT_EQ(maskClear, wall) << "MASK cuts what lies below the cutoff";
    EXPECT_GT(maskSolid[0], 200);
    EXPECT_LT(maskSolid[2], 100) << "the opaque half stays orange";
    // In red, where the blue wall and white differ most.
    EXPECT_GT(blendClear[0], wall[0] + 20) << "BLEND mixes white over the wall";
    // Together with the line above this puts the mixed colour strictly between the wall and the
    // opaque white, at least 20 steps from each. Drawing the quad opaque or dropping it altogether
    // fails one of the two.
    EXPECT_LT(blendClear[0], opaqueClear[0] - 20) << "BLEND lets the wall show";
}

TEST_F(ViewerTest, TechniquesWebglBoxLooksLikeTheOriginalBox)
{
    Picture pictures[2];
    const char* models[2] = {"textured-box/textured-box.gltf", "textured-box-webgl/textured-box-webgl.gltf"};
    for (int i = 0; i < 2; ++i) {
        const ViewerResult result = Run({kExamples + "/" + models[i], "-o", Work("box.png"), "--size", "320x240", "-q"});
        ASSERT_EQ(result.exitCode, 0) << models[i] << ": " << result.err;
        // Both runs write the same file, so each picture is loaded before the next run replaces
        // it.
        ASSERT_TRUE(LoadPng(Work("box.png"), pictures[i]));
    }
    EXPECT_LE(DifferingShare(pictures[0], pictures[1]), kDifferingShare);
}

// Quads of width 2 at x = -1.2 and 1.2 in a view of x in [-3.2, 3.2] and y
// in [-2.4, 2.4] (50 pixels a unit). The base colour (TEXCOORD_0) is light
// on each quad's left half, the green glow (TEXCOORD_2) on its bottom half.
TEST_F(ViewerTest, EachTextureReadsItsOwnCoordinateSet)
{
    const ViewerResult result = Run({kExamples + "/fixtures/gltf2-texcoord-sets.gltf", "-o", Work("sets.png"), "--size",
                                     "320x240", "--camera", "file", "-q"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("sets.png"), picture));
    for (int quad = 0; quad < 2; ++quad) {
        // One sample in each quarter of the quad. The first quad spans pixels 50 to 150, so its
        // halves are centred at 75 and 125; the second lies 2.4 * 50 = 120 further right. Rows 95
        // and 145 are y = 0.5 and -0.5.
        const int left = 75 + quad * 120, right = left + 50, top = 95, bottom = 145;
        const std::array<int, 3> topLeft = picture.At(left, top), topRight = picture.At(right, top);
        const std::array<int, 3> bottomLeft = picture.At(left, bottom), bottomRight = picture.At(right, bottom);
        // Red shows the base colour by itself, as the green glow does not add to it. This lets the
        // left and right halves be compared in the glowing bottom row as well.
        EXPECT_GT(topLeft[0], topRight[0] + 100) << "quad " << quad << ": light base colour on the left";
        EXPECT_GT(bottomLeft[0], bottomRight[0] + 100) << "quad " << quad;
        EXPECT_GT(bottomRight[1], topRight[1] + 150) << "quad " << quad << ": green glow below";
        // The light half has plenty of green of its own, so here the glow is found by green rising
        // above red instead of by a large step. The next check is its counterpart: above, red and
        // green stay within 10 of each other.
        EXPECT_GT(bottomLeft[1], bottomLeft[0] + 15) << "quad " << quad;
        EXPECT_LT(std::abs(topLeft[1] - topLeft[0]), 10) << "quad " << quad << ": no glow above";
    }
}

// Orthographic views: the strip's camera shows x in [-2, 2] and y in
// [-0.6, 2.4] (80 pixels a unit), the quad's x in [-8/3, 8/3] and y in
// [-1.5, 2.5] (60 pixels a unit).
TEST_F(ViewerTest, SkinsAnimationsAndMorphTargetsFollowTheMomentShown)
{
    const std::string fixtures = kExamples + "/fixtures/";
    // Renders one moment of a model's animation and returns it loaded, so that later calls may
    // overwrite motion.png. The checks are EXPECTs because gtest's ASSERTs cannot be used in a
    // function that returns a value.
    auto render = [this](const std::string& model, const char* time) {
        const ViewerResult result = Run({model, "-o", Work("motion.png"), "--size", "320x240", "--camera", "file",
                                         "--time", time, "-q"});
        EXPECT_EQ(result.exitCode, 0) << model << " at " << time << ": " << result.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("motion.png"), picture));
        return picture;
    };
    const std::array<int, 3> background = {46, 51, 61};
    auto isBackground = [&](const std::array<int, 3>& p) { return IsBackground(p, background); };
    // The tip (0, 1.8) straight up at 0 s; the knee turned 90 degrees at 1 s
    // puts it at (-0.8, 1); halfway through the eased turn it is at 45
    // degrees, (-0.57, 1.57).
    const Picture straight = render(fixtures + "gltf2-skinned-strip.gltf", "0");
    const Picture half = render(fixtures + "gltf2-skinned-strip.gltf", "0.5");
    const Picture bent = render(fixtures + "gltf2-skinned-strip.gltf", "1");
    // Pixel (160, 50) is x = 0, y = 2.4 - 50 / 80 = 1.775, just under the upright tip, and (96,
    // 112) is (-0.8, 1), where the tip lies when bent. Each moment is checked at both places, so a
    // strip drawn in both poses, or in neither, fails.
    EXPECT_FALSE(isBackground(straight.At(160, 50)));
    EXPECT_TRUE(isBackground(straight.At(96, 112)));
    EXPECT_TRUE(isBackground(bent.At(160, 50)));
    EXPECT_FALSE(isBackground(bent.At(96, 112)));
    // Pixel (115, 66) is (-0.56, 1.58). The knee is at (0, 1) and the tip 0.8 from it, so at 45
    // degrees the tip is 0.8 * 0.707 = 0.57 to the left and as much above the knee.
    EXPECT_FALSE(isBackground(half.At(115, 66)));
    EXPECT_TRUE(isBackground(half.At(160, 50)));
    // The quad's top edge rises from y = 1 to y = 2 with its weight.
    const Picture flat = render(fixtures + "gltf2-morph-quad.gltf", "0");
    const Picture lifted = render(fixtures + "gltf2-morph-quad.gltf", "0.75");
    // Row 100 is y = 2.5 - 100 / 60 = 0.83, below the resting edge at 1; row 60 is y = 1.5 and row
    // 35 is y = 1.92. At 0.75 s the edge must therefore lie between 1.5 and 1.92: risen more than
    // halfway, but not yet at its full height.
    EXPECT_FALSE(isBackground(flat.At(160, 100)));
    EXPECT_TRUE(isBackground(flat.At(160, 60)));
    EXPECT_FALSE(isBackground(lifted.At(160, 60)));
    EXPECT_TRUE(isBackground(lifted.At(160, 35)));
}

// The wall's camera shows x in [-8/3, 8/3] (60 pixels a unit); the spot
// light stands at x = -1.5 and lights a disc of radius 1.2 about there.
TEST_F(ViewerTest, APunctualLightLightsWhereItsNodeAimsAndNothingElse)
{
    const ViewerResult result = Run({kExamples + "/fixtures/gltf2-spot-light.gltf", "-o", Work("spot.png"), "--size",
                                     "320x240", "--camera", "file", "-q"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("spot.png"), picture));
    // Pixel 70 is x = (70 - 160) / 60 = -1.5, the centre of the lit disc. Pixel 250 is x = 1.5, 3
    // units from that centre and well beyond the radius of 1.2.
    const std::array<int, 3> lit = picture.At(70, 120), unlit = picture.At(250, 120);
    // Sums of the three channels, so the limits stand for an average of 180 when lit and 10 when
    // unlit.
    EXPECT_GT(lit[0] + lit[1] + lit[2], 3 * 180) << "inside the cone";
    EXPECT_LT(unlit[0] + unlit[1] + unlit[2], 3 * 10) << "outside the cone, without the viewer's own lights";
}

const std::string kRealFiles = VEXA_REALFILES_DIR;
const std::string kRealFiles2 = VEXA_REALFILES2_DIR;
// Has to match the colour the viewer leaves where no model is drawn, since the silhouette
// comparisons tell model from background by it.
const std::array<int, 3> kBackground = {46, 51, 61};

// The share of pixels that are background in one picture and not in the other.
double DifferingSilhouette(const Picture& a, const Picture& b)
{
    // Compares outlines only: two pixels that both show the model count as equal whatever their
    // colours. The loop runs over a's size, so b must be at least as large.
    size_t differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            differing += IsBackground(a.At(x, y), kBackground) != IsBackground(b.At(x, y), kBackground) ? 1 : 0;
    return double(differing) / double(a.width * a.height);
}

size_t CountPixels(const Picture& p, const std::function<bool(int r, int g, int b)>& wanted)
{
    size_t count = 0;
    // The picture is a flat run of red, green and blue, three values a pixel.
    for (size_t i = 0; i < p.rgb.size(); i += 3)
        count += wanted(p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]) ? 1 : 0;
    return count;
}

class RealFiles2Test : public ViewerTest {
protected:
    // Runs the viewer and hands back the picture in memory, so the tests can hold several at once
    // although each call writes the same real.png. The options come last on the command line.
    Picture Render(const std::string& model, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = {model, "-o", Work("real.png"), "--size", "320x240", "-q"};
        args.insert(args.end(), options.begin(), options.end());
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << model << ": " << result.err;
        // With -q a good run has nothing to say, so a warning about the model fails the test even
        // when the exit code is 0.
        EXPECT_EQ(result.err, "") << model;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("real.png"), picture)) << model;
        return picture;
    }
};

// The textured box covers the pixels of its 1.0 form, and its faces show
// the logo's blue and green.
TEST_F(RealFiles2Test, TheTexturedBoxShowsTheLogoWhereItsFirstFormDoes)
{
    const Picture box = Render(kRealFiles2 + "/BoxTextured.gltf");
    // 0.002 of 320x240 is about 153 pixels, room for small differences along the edges.
    EXPECT_LE(DifferingSilhouette(box, Render(kRealFiles + "/BoxTextured/BoxTextured.gltf")), 0.002);
    const size_t all = size_t(box.width * box.height);
    // The colours are judged by how far one channel leads the others, not by fixed values, as the
    // faces are shaded differently. A 25th of the picture is 3072 pixels.
    EXPECT_GT(CountPixels(box, [](int r, int g, int b) { return b > r + 60 && b > g + 20; }), all / 25) << "blue";
    EXPECT_GT(CountPixels(box, [](int r, int g, int b) { return g > r + 30 && g > b + 30; }), all / 25) << "green";
}

// Each corner's colour is its position: the view shows the cube's blue,
// cyan, magenta, red and yellow corners and its white one.
TEST_F(RealFiles2Test, TheVertexColouredCubeShowsItsCornersColours)
{
    const Picture cube = Render(kRealFiles2 + "/BoxVertexColors.gltf");
    const struct {
        const char* name;
        bool red, green, blue;
    } corners[] = {{"blue", false, false, true},  {"cyan", false, true, true}, {"magenta", true, false, true},
                   {"red", true, false, false},   {"yellow", true, true, false}, {"white", true, true, true}};
    for (const auto& corner : corners) {
        const size_t count = CountPixels(cube, [&corner](int r, int g, int b) {
            // Values from 90 to 150 count as neither high nor low, so the blends between two
            // corners are left out and a pixel can match one corner at most.
            auto fits = [](int value, bool high) { return high ? value > 150 : value < 90; };
            return fits(r, corner.red) && fits(g, corner.green) && fits(b, corner.blue);
        });
        EXPECT_GT(count, 60u) << corner.name;
    }
}

// The skinned cylinder stands and bends as its 1.0 form does at the same
// moments, and bending changes its outline.
TEST_F(RealFiles2Test, TheRiggedCylinderBendsAsItsFirstFormDoes)
{
    const std::string model = kRealFiles2 + "/RiggedSimple.gltf";
    const std::string first = kRealFiles + "/RiggedSimple/RiggedSimple.gltf";
    const Picture straight = Render(model, {"--time", "0"});
    const Picture bent = Render(model, {"--time", "1"});
    EXPECT_LE(DifferingSilhouette(straight, Render(first, {"--time", "0"})), 0.01);
    EXPECT_LE(DifferingSilhouette(bent, Render(first, {"--time", "1"})), 0.01);
    // Guards the two comparisons above: if neither form moved, both would still pass. The least
    // change asked for is four times the difference they allow.
    EXPECT_GT(DifferingSilhouette(straight, bent), 0.04);
}

TEST_F(ViewerTest, ListShowsTheExtensionsAnimationsAndMaterialsOfAGltf2File)
{
    const ViewerResult compressed = Run({kExamples + "/compressed-spheres.glb", "--list"});
    ASSERT_EQ(compressed.exitCode, 0) << compressed.err;
    // One string over three lines, so the order of the lines and of the extensions in them is
    // checked too.
    EXPECT_NE(compressed.out.find("glTF 2.0 (binary)\nextensions used: KHR_draco_mesh_compression EXT_meshopt_compression\n"
                                  "extensions required: KHR_draco_mesh_compression EXT_meshopt_compression\n"),
              std::string::npos)
        << compressed.out;
    const ViewerResult strip = Run({kExamples + "/fixtures/gltf2-skinned-strip.gltf", "--list"});
    ASSERT_EQ(strip.exitCode, 0) << strip.err;
    EXPECT_NE(strip.out.find("animations (1):"), std::string::npos) << strip.out;
    const ViewerResult result = Run({kExamples + "/alpha-modes.gltf", "--list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The first entry spans several lines and fixes the order of the layers. The material entries
    // are only the beginnings of their lines, so what follows them may change without failing the
    // test.
    for (const char* line : {"layers:\n  alpha-modes/opaque\n  alpha-modes/mask\n  alpha-modes/blend\n",
                             "  material1: technique pbr-mask-n-uv0-b0, values u_baseColorFactor",
                             "  material2: technique pbr-blend-double-n-uv0-b0"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

#endif

} // namespace
