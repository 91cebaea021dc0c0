// Small files that decode to far more than they read: what is built from
// them is charged to --max-bytes before it is built, and the refusal names
// what went over. The files are small and the limit low, so that each case
// shows the refusal in milliseconds; the same files scaled up decoded to
// gigabytes before.
#include "TileFixtures.h"
#include "ViewerTest.h"

#include "gltf/Loader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kTileset = std::string(VEXA_EXAMPLES_DIR) + "/tileset";
const std::string kBeyond = "beyond the limit of 8388608 bytes for the whole model (--max-bytes)";
constexpr size_t kBatchedTables = 28, kInstancedTables = 32, kPointTables = 28;


// `count` empty arrays in an array: three bytes of text, a value of the
// parsed tree, each.
std::string EmptyArrays(size_t count)
{
    std::string text = "[";
    for (size_t i = 0; i < count; ++i)
        text += i ? ",[]" : "[]";
    return text + "]";
}

std::string Gzipped(const std::string& bytes)
{
    uLongf size = compressBound(uLong(bytes.size())) + 32;
    std::string out(size, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Json TilesetOfTheCity()
{
    return {{"asset", {{"version", "1.0"}}},
            {"geometricError", 100},
            {"root", {{"boundingVolume", {{"box", {0, 0, 5, 10, 0, 0, 0, 10, 0, 0, 0, 5}}}},
                      {"geometricError", 0},
                      {"content", {{"uri", "city.b3dm"}}}}}};
}

// `json` with `tree` spliced in as the value of a member "extras", whose
// contents no reader looks at.
std::string WithExtras(const Json& json, const std::string& tree)
{
    std::string text = json.dump();
    return text.substr(0, text.size() - 1) + ",\"extras\":" + tree + "}";
}

std::string ToString(const tiles::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

struct Amplifier {
    const char* what;
    std::string input;
    std::string message; // the file and what went over
};

class HostileAmplification : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        std::filesystem::copy_file(kTileset + "/city.b3dm", Work("city.b3dm"));
    }

    std::string Write(const std::string& name, const std::string& bytes) { return WorkFolder().Write(name, bytes); }

    // Each case with --max-bytes 8M, unless `limit` says otherwise.
    void ExpectRefused(const std::vector<Amplifier>& cases, const std::string& limit = "8M")
    {
        for (const Amplifier& c : cases) {
            SCOPED_TRACE(c.what);
            const ViewerResult result = Run({c.input, "-o", Work("amplified.png"), "--max-bytes", limit, "-q"});
            EXPECT_EQ(result.exitCode, 2) << result.err;
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            if (limit == "8M") {
                EXPECT_NE(result.err.find(kBeyond + "\n"), std::string::npos) << result.err;
            }
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_FALSE(std::filesystem::exists(Work("amplified.png")));
        }
    }
};

// 600,000 values: under 2 MB of text, about 29 MB of parsed tree.
constexpr size_t kTreeValues = 600000;

TEST_F(HostileAmplification, JsonIsChargedForTheTreeItParsesTo)
{
    const std::string tree = EmptyArrays(kTreeValues - 1);
    const tiles::Bytes city = ReadBytes(kTileset + "/city.b3dm");
    const tiles::Bytes treeInBatchTable = [&] {
        // The batch table's JSON: its properties, then the tree.
        const std::uint32_t featureJson = Get32(city, 12), featureBody = Get32(city, 16), batchJson = Get32(city, 20);
        const size_t at = 28 + featureJson + featureBody;
        std::string table(city.begin() + long(at), city.begin() + long(at + batchJson));
        while (!table.empty() && table.back() == ' ')
            table.pop_back();
        table = table.substr(0, table.size() - 1) + ",\"extras\":" + tree + "}";
        while ((at + table.size()) % 8)
            table += ' ';
        tiles::Bytes out(city.begin(), city.begin() + long(at));
        out.insert(out.end(), table.begin(), table.end());
        out.insert(out.end(), city.begin() + long(at + batchJson), city.end());
        Put32(out, 20, std::uint32_t(table.size()));
        Put32(out, 8, std::uint32_t(out.size()));
        return out;
    }();
    ExpectRefused({
        {"a gzipped tileset", Write("tree.json", Gzipped(WithExtras(TilesetOfTheCity(), tree))),
         "tree.json: the parsed JSON tree of 600022 values needs 27 MiB"},
        {"a glTF file", Write("tree.gltf", WithExtras(TriangleModel(), tree)), "tree.gltf: the parsed JSON tree of"},
        {"a tile's batch table", Write("tree.b3dm", std::string(treeInBatchTable.begin(), treeInBatchTable.end())),
         "tree.b3dm: batch table: the parsed JSON tree of"},
    });
}

// A batch table whose properties all read the same binary body: each
// decodes to its own values.
tiles::Bytes SharedBatchBody(size_t features, size_t properties)
{
    Json table = Json::object();
    for (size_t p = 0; p < properties; ++p)
        table["p" + std::to_string(p)] = {{"byteOffset", 0}, {"componentType", "DOUBLE"}, {"type", "VEC4"}};
    const tiles::Bytes city = WithFeatureJson(ReadBytes(kTileset + "/city.b3dm"), kBatchedTables,
                                              [&](Json& j) { j["BATCH_LENGTH"] = features; });
    return WithBatchTable(city, kBatchedTables, table, tiles::Bytes(features * 32, 0));
}

// The same with the properties on a class of the batch table's hierarchy,
// one instance a feature; or, when `instances` is more than `features`, a
// class of that many instances with one property, its class numbers in the
// body as bytes.
tiles::Bytes SharedHierarchyBody(size_t features, size_t properties, size_t instances = 0)
{
    instances = std::max(instances, features);
    Json values = Json::object();
    for (size_t p = 0; p < properties; ++p)
        values["p" + std::to_string(p)] = {{"byteOffset", 0}, {"componentType", "UNSIGNED_BYTE"}, {"type", "SCALAR"}};
    const Json hierarchy = {{"classes", {{{"name", "c"}, {"length", instances}, {"instances", values}}}},
                            {"instancesLength", instances},
                            {"classIds", {{"byteOffset", 0}, {"componentType", "UNSIGNED_BYTE"}}}};
    const tiles::Bytes city = WithFeatureJson(ReadBytes(kTileset + "/city.b3dm"), kBatchedTables,
                                              [&](Json& j) { j["BATCH_LENGTH"] = features; });
    return WithBatchTable(city, kBatchedTables, {{"extensions", {{"3DTILES_batch_table_hierarchy", hierarchy}}}},
                          tiles::Bytes(instances, 0));
}

// The trees placed `count` times, at positions of zeros.
tiles::Bytes ManyInstances(size_t count)
{
    return WithFeatureTable(
        ReadBytes(kTileset + "/trees.i3dm"), kInstancedTables,
        [&](Json& j) {
            j = {{"INSTANCES_LENGTH", count}, {"POSITION", {{"byteOffset", 0}}}};
        },
        [&](tiles::Bytes& body) { body.assign(count * 12, 0); });
}

// The batch table of the trees (25 features) no longer fits: one left.
tiles::Bytes WithoutBatchTable(const tiles::Bytes& tile, size_t at)
{
    return WithBatchTable(tile, at, Json::object(), {});
}

tiles::Bytes ManyPoints(size_t count)
{
    return WithBatchTable(WithFeatureTable(
                              ReadBytes(kTileset + "/points.pnts"), kPointTables,
                              [&](Json& j) {
                                  j = {{"POINTS_LENGTH", count}, {"POSITION", {{"byteOffset", 0}}}};
                              },
                              [&](tiles::Bytes& body) { body.assign(count * 12, 0); }),
                          kPointTables, Json::object(), {});
}

Json TilesetWithChildren(size_t children)
{
    Json tileset = TilesetOfTheCity();
    tileset["root"]["children"] = Json::array();
    for (size_t i = 0; i < children; ++i)
        tileset["root"]["children"].push_back(0);
    return tileset;
}

TEST_F(HostileAmplification, TileContentIsChargedForWhatItDecodesTo)
{
    const tiles::Bytes instances = WithoutBatchTable(ManyInstances(100000), kInstancedTables);
    ExpectRefused({
        {"batch table properties sharing one body", Write("shared.b3dm", ToString(SharedBatchBody(2000, 100))),
         "shared.b3dm: batch table property \"p"},
        {"hierarchy class properties sharing one body",
         Write("classes.b3dm", ToString(SharedHierarchyBody(20000, 100))),
         "classes.b3dm: batch table 3DTILES_batch_table_hierarchy class 0 (c) property \"p"},
        {"hierarchy instances beyond the features", Write("instances.b3dm", ToString(SharedHierarchyBody(1, 0, 400000))),
         "instances.b3dm: batch table 3DTILES_batch_table_hierarchy: 400000 instances"},
        {"gzipped instances", Write("many.i3dm", Gzipped(ToString(instances))), "many.i3dm: 100000 instances"},
        {"gzipped points", Write("many.pnts", Gzipped(ToString(ManyPoints(200000)))), "many.pnts: 200000 points"},
    });
}

// What an instanced tile holds at its peak (its instances' records, the
// engine's instance buffers, the driver's copies as it draws) stays within
// --max-bytes, or the tile is refused from its stated count: 200,000 plain
// instances of the trees peaked 620 MiB above a tile of one instance
// (3.2 KB an instance) where 1,200 bytes each were charged.
TEST_F(HostileAmplification, InstancesAreChargedForWhatTheyHoldAtThePeak)
{
    std::filesystem::copy_file(kTileset + "/tree.glb", Work("tree.glb"));
    const ViewerResult one =
        RunMeasured({Write("one.i3dm", ToString(WithoutBatchTable(ManyInstances(1), kInstancedTables))), "-o",
             Work("one.png"), "-q"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_GT(one.peakKiB, 0) << "the peak was measured";
    constexpr long kLimitMiB = 400;
    const ViewerResult many =
        RunMeasured({Write("many.i3dm", ToString(WithoutBatchTable(ManyInstances(200000), kInstancedTables))), "-o",
             Work("many.png"), "--max-bytes", std::to_string(kLimitMiB) + "M", "-q"});
    if (many.exitCode == 0) {
        EXPECT_LT(many.peakKiB - one.peakKiB, kLimitMiB * 1024)
            << "drawn beyond the limit: " << many.peakKiB << " KiB, one instance " << one.peakKiB << " KiB";
    } else {
        EXPECT_EQ(many.exitCode, 2) << many.err;
        EXPECT_NE(many.err.find("many.i3dm: 200000 instances (decoded and drawn) needs"), std::string::npos) << many.err;
        EXPECT_EQ(std::count(many.err.begin(), many.err.end(), '\n'), 1) << many.err;
    }
}

// A million children of 2 MB of text: refused before a tile of them is
// made (they took 0.3 GB before; ten million, 3.2 GB).
TEST_F(HostileAmplification, ATilesetsChildrenAreCountedBeforeTheyAreMade)
{
    ExpectRefused({{"a million children", WorkFolder().WriteJson("children.json", TilesetWithChildren(1000000)),
                    "children.json: has more than 200000 tiles"}},
                  "1G");
}

// A glTF 2.0 document of one mesh whose `primitives` all read accessor 0
// (positions) and 1 (normals), `vertices` of them, zeros without buffer
// views; and when `indexed`, accessor 2: the vertices' numbers in order.
Json SharedAccessors(size_t vertices, size_t primitives, bool indexed = false)
{
    Json primitive = {{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}};
    Json document = {{"asset", {{"version", "2.0"}}},
                     {"accessors", {{{"componentType", 5126}, {"count", vertices}, {"type", "VEC3"},
                                     {"min", {0, 0, 0}}, {"max", {0, 0, 0}}},
                                    {{"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}}}},
                     {"nodes", {{{"mesh", 0}}}},
                     {"scenes", {{{"nodes", {0}}}}},
                     {"scene", 0}};
    if (indexed) {
        std::vector<std::uint32_t> numbers(vertices);
        for (size_t v = 0; v < vertices; ++v)
            numbers[v] = std::uint32_t(v);
        std::vector<std::uint8_t> bytes;
        Append(bytes, numbers);
        document["buffers"] = {{{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}}};
        document["bufferViews"] = {{{"buffer", 0}, {"byteLength", bytes.size()}}};
        document["accessors"].push_back({{"bufferView", 0}, {"componentType", 5125}, {"count", vertices}, {"type", "SCALAR"}});
        primitive["indices"] = 2;
    }
    document["meshes"] = {{{"primitives", Json::array()}}};
    for (size_t p = 0; p < primitives; ++p)
        document["meshes"][0]["primitives"].push_back(primitive);
    return document;
}

TEST_F(HostileAmplification, GltfTwoIsChargedForWhatItDecodesAndBuilds)
{
    Json meshopt = SharedAccessors(3, 1);
    meshopt["extensionsUsed"] = {"EXT_meshopt_compression"};
    meshopt["buffers"] = {{{"byteLength", 4}, {"uri", "data:application/octet-stream;base64,AAAAAA=="}}};
    meshopt["bufferViews"] = {{{"buffer", 0}, {"byteLength", 4},
                               {"extensions", {{"EXT_meshopt_compression",
                                                {{"buffer", 0}, {"byteLength", 4}, {"byteStride", 16},
                                                 {"count", 4000000}, {"mode", "ATTRIBUTES"}}}}}}};
    ExpectRefused({
        {"an accessor without a buffer view, zeros at its claimed count",
         WorkFolder().WriteJson("zeros.gltf", SharedAccessors(4000000, 1)),
         "zeros.gltf: accessor 0 (4000000 elements, decoded) needs 45 MiB"},
        {"a meshopt stream decoding to 64 MB", WorkFolder().WriteJson("meshopt.gltf", meshopt),
         "meshopt.gltf: buffer view 0 (EXT_meshopt_compression, decoded) needs 61 MiB"},
    });
}

// The triangle model of glTF 1.0 with `vertices` positions (zeros) and
// indices, read by `primitives` primitives of its mesh.
Json ManyPrimitivesOnOneAccessor(size_t vertices, size_t primitives)
{
    Json j = TriangleModel();
    std::vector<std::uint8_t> bytes(vertices * 12, 0);
    std::vector<std::uint16_t> indices(vertices);
    for (size_t v = 0; v < vertices; ++v)
        indices[v] = std::uint16_t(v);
    Append(bytes, indices);
    j["buffers"]["buf"] = {{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}};
    j["bufferViews"]["vertices"]["byteLength"] = vertices * 12;
    j["bufferViews"]["indices"] = {{"buffer", "buf"}, {"byteOffset", vertices * 12}, {"byteLength", vertices * 2},
                                   {"target", 34963}};
    j["accessors"]["pos"]["count"] = vertices;
    j["accessors"]["idx"]["count"] = vertices;
    const Json primitive = j["meshes"]["tri"]["primitives"][0];
    j["meshes"]["tri"]["primitives"] = Json::array();
    for (size_t p = 0; p < primitives; ++p)
        j["meshes"]["tri"]["primitives"].push_back(primitive);
    return j;
}

// Each primitive hands its vertices to the engine on its own: a thousand
// primitives on one accessor are a thousand copies there (and took 4.7 GB
// for 2,000 primitives of 100,000 vertices).
TEST_F(HostileAmplification, TheEngineIsChargedForEveryPrimitivesCopy)
{
    ExpectRefused({{"a thousand primitives on one accessor",
                    WorkFolder().WriteJson("copies.gltf", ManyPrimitivesOnOneAccessor(3000, 1000)),
                    "copies.gltf: what the engine holds for 1 entity on 1 layer, 1 mesh and 1 material needs 40 MiB"}});
}

// Two thousand primitives reading the same accessors are converted once:
// the model shares them (each copy on its own took 0.5 GB); the engine's
// copies, one a primitive, are charged as above.
TEST_F(HostileAmplification, PrimitivesReadingOneAccessorShareItsConversion)
{
    const std::string path = WorkFolder().WriteJson("shared.gltf", SharedAccessors(19998, 2000, true));
    const gltf::Model model = gltf::LoadModel(path);
    ASSERT_EQ(model.meshes.Size(), 1u);
    EXPECT_EQ(model.meshes.begin()->primitives.size(), 2000u);
    EXPECT_EQ(model.accessors.Size(), 3u) << "positions, normals and indices, each once";
}

// A thousand coordinate sets naming one accessor are decoded from it once
// and written once, every set naming that copy: each decoded on its own
// took 240 MB here (and gigabytes at a larger count), beyond the limit.
TEST_F(HostileAmplification, CoordinateSetsOnOneAccessorShareItsConversion)
{
    Json sets = SharedAccessors(20000, 1);
    for (int set = 0; set < 1000; ++set)
        sets["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_" + std::to_string(set)] = 0;
    const std::string path = WorkFolder().WriteJson("sets.gltf", sets);
    gltf::ReadBudget budget(8u << 20);
    const gltf::Model model = gltf::LoadModel(path, {}, &budget);
    ASSERT_EQ(model.meshes.Size(), 1u);
    const gltf::Primitive& primitive = model.meshes.begin()->primitives.at(0);
    const std::string* first = primitive.Attribute("TEXCOORD_0");
    ASSERT_NE(first, nullptr);
    for (int set : {1, 10, 999}) {
        const std::string* named = primitive.Attribute("TEXCOORD_" + std::to_string(set));
        ASSERT_NE(named, nullptr) << set;
        EXPECT_EQ(*named, *first) << set;
    }
    EXPECT_EQ(model.accessors.Size(), 4u) << "positions, normals, the coordinates and the triangles, each once";
    const ViewerResult drawn = Run({path, "-o", Work("sets.png"), "--max-bytes", "8M", "-q"});
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
}

// Nodes showing one mesh at their own morph weights each need the mesh
// converted at those weights, once for each distinct set of them (nodes of
// the same weights share it); what the targets do not move (here the
// normals and the triangles) is written once for all of them.
TEST_F(HostileAmplification, MorphedConversionsShareWhatTheTargetsDoNotMove)
{
    Json morphed = SharedAccessors(300, 1, true);
    morphed["meshes"][0]["primitives"][0]["targets"] = {{{"POSITION", 1}}};
    morphed["nodes"] = Json::array();
    morphed["scenes"][0]["nodes"] = Json::array();
    for (int node = 0; node < 40; ++node) {
        morphed["nodes"].push_back({{"mesh", 0}, {"weights", {0.5 + node % 20}}});
        morphed["scenes"][0]["nodes"].push_back(node);
    }
    gltf::ReadBudget budget(8u << 20);
    const gltf::Model model = gltf::LoadModel(WorkFolder().WriteJson("morphed.gltf", morphed), {}, &budget);
    EXPECT_EQ(model.meshes.Size(), 20u) << "one conversion for each distinct weight";
    EXPECT_EQ(model.accessors.Size(), 22u) << "the positions of each, the normals and the triangles once";
}

} // namespace

#endif
