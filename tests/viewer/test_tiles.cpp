// 3D Tiles content read without the engine: the generated example tileset
// (every tile format, both early b3dm layouts, gzip, an external tileset),
// tile selection by screen-space error, and a table of broken tiles and
// tilesets with their one-line messages.
#include "TestFiles.h"
#include "TileFixtures.h"
#include "ViewerRun.h"

#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"
#include "tiles/BoundingVolume.h"
#include "tiles/Gzip.h"
#include "tiles/Orientation.h"
#include "tiles/Selection.h"
#include "tiles/TileContent.h"
#include "tiles/Tileset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace viewertest;

// Root of the committed example tileset. The tests below read it in place; those that need a
// damaged version change bytes in memory or work on a scratch copy.
const std::string kTileset = std::string(VEXA_EXAMPLES_DIR) + "/tileset";

// `relative` is used twice: as the path below the tileset and as the tile name that error messages
// begin with. Inflating comes first because some committed tiles are gzipped and ReadTile looks
// for a tile's magic in the first bytes.
tiles::TileContent ReadExampleTile(const std::string& relative)
{
    const tiles::Bytes bytes = tiles::InflateIfGzip(ReadBytes(kTileset + "/" + relative), relative);
    return tiles::ReadTile(tiles::ByteView(bytes), relative);
}

// Checks with EXPECT rather than ASSERT, so one bad component doesn't hide the other two. A
// tolerance of 0 is allowed and demands exact equality.
void ExpectNear3(const std::array<double, 3>& actual, const std::array<double, 3>& expected, double tolerance,
                 const std::string& what)
{
    for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << what << " component " << c;
}

// Holds a file's bytes in a string so that EXPECT_EQ can compare two whole files. Building it from
// a range keeps zero bytes, which binary tiles contain.
std::string ReadText(const std::filesystem::path& path)
{
    const tiles::Bytes bytes = ReadBytes(path.string());
    return std::string(bytes.begin(), bytes.end());
}

// Runs the generator into a scratch folder and compares each file it writes, byte for byte, with
// the committed one. Generator output therefore has to be the same on each run, the gzipped tile
// included.
TEST(Tilesets, GeneratorWritesTheCommittedTileset)
{
    ScratchFolder folder("generated-tileset");
    const std::string command = Quoted(VEXA_EXAMPLES_GENERATOR) + " --tileset " + Quoted(folder.Root().string());
    // An ASSERT, because after a failed run the loop would have nothing, or only part of the
    // output, to compare.
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Root())) {
        if (!entry.is_regular_file())
            continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder.Root());
        EXPECT_EQ(ReadText(entry.path()), ReadText(std::filesystem::path(kTileset) / relative))
            << relative << " differs from the committed tileset: run the generator with --tileset examples/tileset";
        ++compared;
    }
    // The loop visits only what was generated, so this count is what notices a generator that
    // stops writing a file. It has to change when a file is added to the tileset or taken from it.
    EXPECT_EQ(compared, 10u);
}

// Reads the whole tree, following the reference to the external tileset, and checks what is
// inherited or chained from tile to tile: transforms, refinement, ids and content paths.
TEST(Tilesets, TheExampleTreeWithTransformsChainedAndAnExternalTileset)
{
    const tiles::Tileset set = tiles::ReadTileset(kTileset + "/tileset.json");
    EXPECT_EQ(set.version, "1.0");
    EXPECT_EQ(set.geometricError, 200);
    // The root, its five children, and the two tiles of the external tileset (tower and kiosk)
    // make 8. The tile that names the external tileset counts as one of the five.
    EXPECT_EQ(set.tileCount, 8u);
    const tiles::Tile& root = set.root;
    EXPECT_EQ(root.content, "lowres.b3dm");
    EXPECT_EQ(root.refine, tiles::Refine::Replace);
    ASSERT_EQ(root.children.size(), 5u);
    // The root's translation (100, 200, 0) and the city's (-9, 9, 0).
    EXPECT_EQ(root.children[0].world[12], 91);
    // Matrices are column-major, so elements 12, 13 and 14 are the translation: 100 - 9 = 91 and
    // 200 + 9 = 209. Whole numbers this small are exact in floating point, so plain equality will
    // do.
    EXPECT_EQ(root.children[0].world[13], 209);
    EXPECT_EQ(root.children[1].content, "trees.i3dm") << "the early \"url\" names content too";
    EXPECT_EQ(root.children[1].refine, tiles::Refine::Replace) << "refinement is inherited";
    const tiles::Tile& external = root.children[4];
    // A tile whose content is another tileset keeps that path in `external` and leaves `content`
    // empty, so it has nothing of its own to draw. The other tileset's root becomes its only
    // child.
    EXPECT_EQ(external.external, "external/tileset.json");
    EXPECT_EQ(external.content, "");
    ASSERT_EQ(external.children.size(), 1u);
    const tiles::Tile& tower = external.children[0];
    // The path is given from the folder of the tileset that was opened, not from the external
    // tileset's own folder.
    EXPECT_EQ(tower.content, "external/tower.b3dm");
    EXPECT_EQ(tower.refine, tiles::Refine::Add);
    EXPECT_EQ(tower.id, "root/4/0") << "tiles of an external tileset are named on from the tile that names it";
    ASSERT_EQ(tower.children.size(), 1u);
    EXPECT_EQ(tower.children[0].content, "external/kiosk.b3dm");
    // The root's y of 200 carries on into the external file's tiles: 200 - 7.2 = 192.8. This one
    // needs a tolerance because 7.2 has no exact binary form.
    EXPECT_NEAR(tower.children[0].world[13], 200 - 7.2, 1e-5);
}

// One fitted view is used with two error limits, so the limit alone decides how deep the selection
// goes.
TEST(Tilesets, SelectionRefinesWhileTheErrorIsTooLargeOnScreen)
{
    const tiles::Tileset set = tiles::ReadTileset(kTileset + "/tileset.json");
    const tiles::View view = tiles::FittedViewOf(set, 800, 600);
    // Lists the selected tiles' content in selection order, so the comparisons below fix the order
    // as well as the set.
    auto contents = [&](double maxError) {
        std::vector<std::string> out;
        for (const tiles::Selected& s : tiles::SelectTiles(set, view, maxError))
            out.push_back(s.tile->content);
        return out;
    };
    // The REPLACE root gives way to its children, so lowres.b3dm is missing. The tower refines by
    // ADD and is drawn together with its child, the kiosk. The tile that only names the external
    // tileset adds no entry.
    EXPECT_EQ(contents(tiles::kDefaultMaxScreenSpaceError),
              (std::vector<std::string>{"city.b3dm", "trees.i3dm", "points.pnts", "park.cmpt", "external/tower.b3dm",
                                        "external/kiosk.b3dm"}));
    EXPECT_EQ(contents(1e7), std::vector<std::string>{"lowres.b3dm"}) << "an unrefined REPLACE root draws itself";
}

// A root without content over 20 x 20 x 10 m (or a region on the earth) and
// one child: where the fitted view of the root leaves the child.
std::string WhereTheChildGoes(const Json& rootVolume, const Json& child)
{
    // Works on a copy so that the caller's table entry stays as written. An error of 0 makes the
    // child a leaf, while the root's error of 100 on a volume 20 m across is far above the limit
    // of 16 used below, so selection goes on to the child.
    Json c = child;
    c["geometricError"] = 0;
    c["content"] = {{"uri", "child.b3dm"}};
    const Json tileset = {{"asset", {{"version", "1.0"}}},
                          {"geometricError", 100},
                          {"root", {{"boundingVolume", rootVolume}, {"geometricError", 100}, {"children", {c}}}}};
    // The tileset is read from text: "cull.json" is the name for messages and "." the folder its
    // URIs start from. No child.b3dm has to exist, since only the tree is read.
    const tiles::Tileset set = tiles::ReadTilesetText(tileset.dump(), "cull.json", ".");
    std::vector<const tiles::Tile*> outside;
    // The root has no content, so anything drawn can only be the child. Tiles culled by the view
    // are collected in `outside`.
    const std::vector<tiles::Selected> drawn = tiles::SelectTiles(set, tiles::FittedViewOf(set, 800, 600), 16, &outside);
    if (!drawn.empty())
        return "drawn";
    // "?" equals no expected value in the table, so a child that is neither drawn nor reported as
    // left out fails its case.
    return outside.size() == 1 && outside[0]->content == "child.b3dm" ? "outside" : "?";
}

// Takes the tile by value, so one shape can serve several cases. The transform is an identity in
// column-major order with the offset in its last column.
Json Translated(Json tile, double x, double y, double z)
{
    tile["transform"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    return tile;
}

// Each case puts one child beside, inside or across the volume the view was fitted to, and checks
// whether culling keeps it. The shapes are chosen to tell a test of the real volume from a test of
// its bounding sphere.
TEST(Tilesets, TilesOutsideTheViewAreLeftOut)
{
    // A box is its centre followed by three half-axes: centre (0, 0, 5) and half-lengths 10, 10
    // and 5 span 20 x 20 x 10 m.
    const Json rootBox = {{"box", {0, 0, 5, 10, 0, 0, 0, 10, 0, 0, 0, 5}}};
    const Json box = {{"boundingVolume", {{"box", {0, 0, 5, 4, 0, 0, 0, 4, 0, 0, 0, 5}}}}};
    const Json sphere = {{"boundingVolume", {{"sphere", {0, 0, 0, 5}}}}};
    // A slab 2 m thick reaching 400 m up and down the tileset's Y: its
    // bounding sphere reaches into the view; the slab does not.
    const Json slab = {{"boundingVolume", {{"box", {0, 0, 0, 1, 0, 0, 0, 400, 0, 0, 0, 1}}}}};
    // Regions near longitude 0.1, latitude 0.8 (radians), about 1.3 x 1.3 km.
    const Json rootRegion = {{"region", {0.1, 0.8, 0.1002, 0.8002, 0, 100}}};
    // Sides of 0.00005 rad are a quarter of the root region's 0.0002, so a region starting at
    // 0.10005 ends at 0.1001, well inside 0.1 to 0.1002.
    auto region = [](double west, double south) {
        return Json{{"boundingVolume", {{"region", {west, south, west + 0.00005, south + 0.00005, 0, 20}}}}};
    };
    struct Case {
        const char* what;
        Json rootVolume;
        Json child;
        const char* expected;
    };
    // A sphere of radius 195 moved to x = -200 reaches x = -5, inside the root's -10 to 10; one of
    // radius 5 stops at -195. The slab at x = 150 covers only 149 to 151, but turned a quarter
    // about Z its long axis runs from -250 to 550 and crosses the view.
    const std::vector<Case> cases = {
        {"a box inside the root", rootBox, Translated(box, 4, -4, 0), "drawn"},
        {"a box beside it", rootBox, Translated(box, 300, 0, 0), "outside"},
        {"a box far above it", rootBox, Translated(box, 0, 0, 400), "outside"},
        {"a sphere beside it", rootBox, Translated(sphere, -200, 0, 0), "outside"},
        {"a sphere reaching into the view", rootBox, Translated({{"boundingVolume", {{"sphere", {0, 0, 0, 195}}}}}, -200, 0, 0), "drawn"},
        {"a slab beside it", rootBox, Translated(slab, 150, 0, 0), "outside"},
        {"the slab turned across the view", rootBox,
         [&] { Json t = Translated(slab, 150, 0, 0); t["transform"] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 150, 0, 0, 1}; return t; }(),
         "drawn"},
        {"a region inside the root region", rootRegion, region(0.10005, 0.80005), "drawn"},
        {"a region across the earth", rootRegion, region(0.1 + 3.14159, -0.8), "outside"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhereTheChildGoes(c.rootVolume, c.child), c.expected) << c.what;
}

// Goes through a b3dm from header to mesh: the feature table's values, the batch table in its JSON
// and binary forms, and the embedded glTF, whose _BATCHID attribute ties vertices to rows of the
// batch table.
TEST(Tiles, BatchedModelWithItsBatchTableAndGltf)
{
    const tiles::TileContent tile = ReadExampleTile("city.b3dm");
    ASSERT_TRUE(tile.batched);
    const tiles::BatchedModel& b = *tile.batched;
    EXPECT_EQ(b.layout, tiles::BatchedLayout::Current);
    EXPECT_EQ(b.batchLength, 5u);
    // ASSERT, because the optional is dereferenced on the next line.
    ASSERT_TRUE(b.rtcCenter);
    ExpectNear3(*b.rtcCenter, {1, -1, 0}, 0, "RTC_CENTER");
    ASSERT_EQ(b.batchTable.properties.size(), 2u);
    EXPECT_EQ(b.batchTable.properties[0].name, "name");
    EXPECT_EQ(b.batchTable.properties[0].values[2], "Red tower");
    EXPECT_EQ(b.batchTable.properties[1].name, "height") << "a binary property";
    EXPECT_EQ(b.batchTable.properties[1].values[2].get<double>(), 10.0);
    const gltf::Model model = gltf::LoadModelFromBytes(b.glb, "city.b3dm", kTileset);
    ASSERT_EQ(model.meshes.Size(), 1u);
    EXPECT_NE(model.meshes.begin()->primitives[0].Attribute("_BATCHID"), nullptr);
}

// Wraps a glTF 2.0 file as a b3dm in memory and loads the payload the way a 1.0 payload is loaded,
// so the version has to be found from the payload itself.
TEST(Tiles, GltfTwoPayloadsTakeTheGltfTwoRoad)
{
    const tiles::Bytes glb = ReadBytes(std::string(VEXA_EXAMPLES_DIR) + "/pbr-spheres.glb");
    // Stops here if the example file gave no bytes, since wrapping an empty payload would fail
    // later with a misleading message.
    ASSERT_FALSE(glb.empty());
    const tiles::TileContent tile = tiles::ReadTile(tiles::ByteView(BatchedAround(glb)), "spheres.b3dm");
    ASSERT_TRUE(tile.batched);
    const gltf::Model model = gltf::LoadModelFromBytes(tile.batched->glb, "spheres.b3dm", kTileset);
    EXPECT_GT(model.meshes.Size(), 0u);
    EXPECT_FALSE(model.techniques.Empty()) << "the 2.0 road generates techniques";
}

TEST(Tiles, EarlyBatchedLayoutsAndGzip)
{
    const tiles::Bytes raw = ReadBytes(kTileset + "/external/tower.b3dm");
    // Makes sure the committed file really is gzipped; otherwise the read below would pass without
    // any inflating.
    ASSERT_TRUE(tiles::IsGzip(tiles::ByteView(raw)));
    const tiles::TileContent tower = ReadExampleTile("external/tower.b3dm");
    ASSERT_TRUE(tower.batched);
    EXPECT_EQ(tower.batched->layout, tiles::BatchedLayout::Legacy20);
    EXPECT_EQ(tower.batched->batchLength, 1u);
    EXPECT_EQ(tower.batched->batchTable.properties[0].values[0], "Tower");
    const tiles::TileContent kiosk = ReadExampleTile("external/kiosk.b3dm");
    ASSERT_TRUE(kiosk.batched);
    // The two early layouts put the batch length and table lengths in different places, so the
    // reader has to tell them apart from the header's values alone. Tower and kiosk cover one
    // each.
    EXPECT_EQ(kiosk.batched->layout, tiles::BatchedLayout::Legacy24);
    EXPECT_EQ(kiosk.batched->batchTable.properties[0].values[0], "Ticket booth");
    // Loading the payload shows that its start was found: a header taken for the wrong length
    // would hand over bytes that don't begin a glTF.
    EXPECT_NO_THROW(gltf::LoadModelFromBytes(kiosk.batched->glb, "kiosk.b3dm", kTileset));
}

// Checks the two ways an i3dm can state its instances: plain positions with an embedded model in
// trees.i3dm, and quantized positions with a model named by URI inside park.cmpt.
TEST(Tiles, InstancedModelPlacesEveryInstance)
{
    const tiles::TileContent tile = ReadExampleTile("trees.i3dm");
    ASSERT_TRUE(tile.instanced);
    const tiles::InstancedModel& m = *tile.instanced;
    EXPECT_EQ(m.count, 25u);
    ASSERT_EQ(m.transforms.size(), 25u);
    EXPECT_TRUE(m.embedded);
    ASSERT_EQ(m.batchIds.size(), 25u);
    EXPECT_EQ(m.batchIds[7], 7u);
    EXPECT_EQ(m.batchTable.featureCount, 25u);
    // Instance 1: at (-3, -6, 0) minus the RTC centre (1, 1, 0), heading 0.4,
    // scaled 0.7 across and 0.7 + 0.12 * 2 up; the model's up is the tile's +Z.
    const gltf::Matrix& t = m.transforms[1];
    ExpectNear3({t[12], t[13], t[14]}, {-4, -7, 0}, 1e-6, "position");
    // Elements 0 to 2 are where the model's X axis ends up: scaled by 0.7 and turned by 0.4 rad,
    // about (0.645, 0.273, 0).
    ExpectNear3({t[0], t[1], t[2]}, {0.7 * std::cos(0.4), 0.7 * std::sin(0.4), 0}, 1e-3, "right");
    ExpectNear3({t[4], t[5], t[6]}, {0, 0, 0.94}, 1e-3, "up");
    const tiles::TileContent park = ReadExampleTile("park.cmpt");
    ASSERT_EQ(park.inner.size(), 2u);
    EXPECT_EQ(park.inner[0].magic, "b3dm");
    // An inner tile has no file of its own, so it is named after the composite and its index, and
    // its messages start with that name.
    EXPECT_EQ(park.inner[0].file, "park.cmpt#0");
    ASSERT_TRUE(park.inner[1].instanced);
    const tiles::InstancedModel& trees = *park.inner[1].instanced;
    EXPECT_FALSE(trees.embedded);
    EXPECT_EQ(trees.uri, "tree.glb");
    EXPECT_EQ(trees.properties, (std::vector<std::string>{"POSITION_QUANTIZED", "NORMAL_UP/NORMAL_RIGHT", "SCALE"}));
    const gltf::Matrix& q = trees.transforms[3];
    // A quantized position lands on one of 65536 steps along each side of its volume, so it can't
    // be held to the 1e-6 used for the plain positions above.
    ExpectNear3({q[12], q[13], q[14]}, {5, 5, 0}, 1e-3, "quantized position");
    EXPECT_NEAR(q[0], 0.7 + 0.45, 1e-6) << "uniform scale";
}

// Checks a point cloud in which each property uses a compact encoding. The decoded arrays are
// flat: three numbers a point for positions and normals, four for colours.
TEST(Tiles, PointCloudDecodesQuantizedPositionsOctNormalsAndRgb565)
{
    const tiles::TileContent tile = ReadExampleTile("points.pnts");
    ASSERT_TRUE(tile.points);
    const tiles::PointCloud& p = *tile.points;
    EXPECT_EQ(p.count, 3600u);
    EXPECT_EQ(p.properties,
              (std::vector<std::string>{"POSITION_QUANTIZED", "RGB565", "NORMAL_OCT16P", "BATCH_ID"}));
    ASSERT_EQ(p.positions.size(), 3600u * 3);
    EXPECT_NEAR(p.positions[0], -8.5, 1e-3);
    EXPECT_NEAR(p.positions[1], -8.5, 1e-3);
    ASSERT_EQ(p.rgba.size(), 3600u * 4);
    // RGB565 has no alpha, so decoding has to fill in full opacity.
    EXPECT_EQ(p.rgba[3], 255);
    EXPECT_GT(p.rgba[0], p.rgba[1]) << "the south-west quadrant is reddish";
    ASSERT_EQ(p.normals.size(), 3600u * 3);
    // Visits each normal rather than a sample. The ASSERTs stop at the first bad one, so a broken
    // decoder doesn't print thousands of failures.
    for (size_t i = 0; i < p.normals.size(); i += 3) {
        const double length = std::sqrt(p.normals[i] * p.normals[i] + p.normals[i + 1] * p.normals[i + 1] +
                                        p.normals[i + 2] * p.normals[i + 2]);
        ASSERT_NEAR(length, 1, 1e-5);
        ASSERT_GT(p.normals[i + 2], 0.5) << "the sheet faces up";
    }
    EXPECT_EQ(p.batchLength, 4u);
    // Ids run from 0 to 3 for the four quadrants. The last point lies in the last one, which the
    // batch table names north-east.
    EXPECT_EQ(p.batchIds.back(), 3u);
    EXPECT_EQ(p.batchTable.properties[0].values[3], "north-east");
}

TEST(Tiles, DirectionsAndVolumes)
{
    // Octahedron corners and the lower hemisphere.
    ExpectNear3(tiles::DecodeOctahedron(127.5, 127.5, 255), {0, 0, 1}, 1e-9, "up");
    // The third argument is the largest encoded value. 255 of 255 maps to x = 1 and 127.5 to y =
    // 0, which leaves z = 1 - 1 - 0 = 0.
    ExpectNear3(tiles::DecodeOctahedron(255, 127.5, 255), {1, 0, 0}, 1e-9, "+x");
    // Both zeros map to -1, so z = 1 - 1 - 1 = -1. A negative z folds the corner back to x = y =
    // 0, which is straight down.
    ExpectNear3(tiles::DecodeOctahedron(0, 0, 65535), {0, 0, -1}, 1e-9, "down");
    // East-north-up on the equator at longitude 0: east is +Y, up is +X.
    tiles::Vec3 east, north, up;
    tiles::EastNorthUp(tiles::CartographicToCartesian(0, 0, 0), east, north, up);
    ExpectNear3(east, {0, 1, 0}, 1e-9, "east");
    ExpectNear3(north, {0, 0, 1}, 1e-9, "north");
    ExpectNear3(up, {1, 0, 0}, 1e-9, "up");
    // A region of 0.001 rad square on the equator, 0 to 100 m high.
    tiles::BoundingVolume region{tiles::BoundingVolume::Kind::Region, {0, 0, 0.001, 0.001, 0, 100}};
    const tiles::Sphere s = tiles::BoundingSphereOf(region, gltf::kIdentity);
    // The region's middle is 50 m up at longitude and latitude 0.0005, so y is about 3189 m and
    // the half diagonal about 4510 m. The tolerances take in the earth's curvature and the height,
    // which these flat estimates leave out.
    EXPECT_NEAR(s.centre[0], 6378137 + 50, 10);
    EXPECT_NEAR(s.centre[1], 6378137 * 0.0005, 5);
    EXPECT_NEAR(s.radius, 6378137 * 0.0005 * std::sqrt(2.0), 50);
    // A box scaled by a transform.
    tiles::BoundingVolume box{tiles::BoundingVolume::Kind::Box, {1, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0}};
    gltf::Matrix twice = gltf::kIdentity;
    twice[0] = twice[5] = twice[10] = 2;
    // Half-axes of 3 and 4 give a half diagonal of 5, and the scale of 2 makes it 10. The centre
    // is scaled as well, from x = 1 to x = 2.
    const tiles::Sphere b = tiles::BoundingSphereOf(box, twice);
    ExpectNear3(b.centre, {2, 0, 0}, 1e-12, "box centre");
    EXPECT_DOUBLE_EQ(b.radius, 10);
}

// Returns the message instead of throwing, so that a table of cases can compare it. Only LoadError
// is caught: any other exception escapes and fails the test. "(no error)" begins like no expected
// message.
std::string TileErrorOf(const tiles::Bytes& bytes, const std::string& name)
{
    try {
        tiles::ReadTile(tiles::ByteView(bytes), name);
    } catch (const gltf::LoadError& error) {
        return error.what();
    }
    return "(no error)";
}

// One way to damage a committed tile. `breakIt` takes the bytes by value and returns the damaged
// copy, and `message` is only the start of the expected error, so it can stop before details such
// as offsets.
struct BadTile {
    const char* name;
    const char* file;
    std::function<tiles::Bytes(tiles::Bytes)> breakIt;
    const char* message;
};

TEST(Tiles, BrokenTilesGiveOneLineNamingTileAndFault)
{
    // Put32 overwrites header fields: version at byte 4, byteLength at 8, feature table binary
    // length at 16. The header is 28 bytes for b3dm and pnts and 32 for i3dm, which has gltfFormat
    // at 28. A cmpt header is 16 bytes with tilesLength at 12, so the first inner tile's version
    // is at 16 + 4 and its length at 16 + 8.
    const std::vector<BadTile> cases = {
        {"cut header", "city.b3dm", [](tiles::Bytes b) { b.resize(10); return b; },
         "city.b3dm: b3dm header is cut short (10 of 20 bytes)"},
        {"version", "points.pnts", [](tiles::Bytes b) { Put32(b, 4, 2); return b; },
         "points.pnts: pnts version 2 is not 1"},
        {"byte length beyond", "trees.i3dm", [](tiles::Bytes b) { Put32(b, 8, 99999999); return b; },
         "trees.i3dm: i3dm byteLength 99999999 is more than the 6896 bytes there are"},
        {"feature table beyond", "city.b3dm", [](tiles::Bytes b) { Put32(b, 16, 1 << 20); return b; },
         "city.b3dm: feature table binary body of 1048576 bytes at offset"},
        {"no BATCH_LENGTH", "city.b3dm",
         [](tiles::Bytes b) { return WithFeatureJson(b, 28, [](Json& j) { j.erase("BATCH_LENGTH"); }); },
         "city.b3dm: feature table has no BATCH_LENGTH"},
        {"batch table too short", "city.b3dm",
         [](tiles::Bytes b) { return WithFeatureJson(b, 28, [](Json& j) { j["BATCH_LENGTH"] = 6; }); },
         "city.b3dm: batch table property \"name\" has 5 values for 6 features"},
        {"positions beyond the body", "points.pnts",
         [](tiles::Bytes b) { return WithFeatureJson(b, 28, [](Json& j) { j["POSITION_QUANTIZED"]["byteOffset"] = 30000; }); },
         "points.pnts: feature table: POSITION_QUANTIZED of 21600 bytes at offset 30000 runs past"},
        {"too many points", "points.pnts",
         [](tiles::Bytes b) { return WithFeatureJson(b, 28, [](Json& j) { j["POINTS_LENGTH"] = 4000000000u; }); },
         "points.pnts: POINTS_LENGTH 4000000000.000000 is not a count the feature table's binary body could hold"},
        {"batch id beyond", "points.pnts",
         [](tiles::Bytes b) { return WithFeatureJson(b, 28, [](Json& j) { j["BATCH_LENGTH"] = 3; }); },
         "points.pnts: BATCH_ID 3 of point"},
        {"wrong component type", "trees.i3dm",
         [](tiles::Bytes b) {
             // Batch ids have to be unsigned integers, so FLOAT is a known component type in a
             // place where it isn't allowed.
             return WithFeatureJson(b, 32, [](Json& j) { j["BATCH_ID"]["componentType"] = "FLOAT"; });
         },
         "trees.i3dm: feature table: BATCH_ID has a component type it cannot have"},
        {"no position", "trees.i3dm",
         [](tiles::Bytes b) { return WithFeatureJson(b, 32, [](Json& j) { j.erase("POSITION"); }); },
         "trees.i3dm: feature table has neither POSITION nor POSITION_QUANTIZED"},
        {"gltf format", "trees.i3dm", [](tiles::Bytes b) { Put32(b, 28, 7); return b; },
         "trees.i3dm: gltfFormat 7 is neither 0 (URI) nor 1 (embedded)"},
        {"inner tiles beyond", "park.cmpt", [](tiles::Bytes b) { Put32(b, 12, 1000000); return b; },
         "park.cmpt: tilesLength 1000000 inner tiles cannot fit"},
        {"inner tile beyond", "park.cmpt", [](tiles::Bytes b) { Put32(b, 16 + 8, 1 << 24); return b; },
         "park.cmpt: inner tile 0 of 16777216 bytes at offset 16 runs past"},
        {"inner tile broken", "park.cmpt", [](tiles::Bytes b) { Put32(b, 16 + 4, 9); return b; },
         "park.cmpt#0: b3dm version 9 is not 1"},
        {"not a tile", "tree.glb", [](tiles::Bytes b) { return b; },
         "tree.glb: is not a tile: its first bytes are not b3dm, i3dm, pnts or cmpt"},
        {"feature table JSON", "city.b3dm", [](tiles::Bytes b) { b[28] = '['; return b; },
         "city.b3dm: feature table: malformed JSON"},
    };
    for (const BadTile& c : cases) {
        // Reads the raw file without inflating it, so only tiles that are committed uncompressed
        // can be used in the table; the offsets would otherwise land in compressed data.
        const std::string message = TileErrorOf(c.breakIt(ReadBytes(kTileset + "/" + c.file)), c.file);
        // rfind with position 0 can match only at the very start, so this is a prefix test and the
        // tile's name has to come first.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.name << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
    }
}

// Covers three failures: a stream that ends early, one with a flipped byte, and an intact one that
// inflates past the caller's limit.
TEST(Tiles, BrokenGzipIsAnErrorAndInflationIsBounded)
{
    tiles::Bytes gz = ReadBytes(kTileset + "/external/tower.b3dm");
    // Forty bytes go past gzip's fixed ten-byte header, so the stream starts properly and then
    // breaks off.
    const tiles::Bytes cut(gz.begin(), gz.begin() + 40);
    EXPECT_THROW(tiles::Gunzip(tiles::ByteView(cut), "cut.b3dm"), gltf::LoadError);
    gz[12] ^= 0xff;
    EXPECT_THROW(tiles::Gunzip(tiles::ByteView(gz), "bent.b3dm"), gltf::LoadError);
    // Read again because `gz` was bent above; here only the limit may be the reason for the error.
    const tiles::Bytes good = ReadBytes(kTileset + "/external/tower.b3dm");
    try {
        tiles::Gunzip(tiles::ByteView(good), "tower.b3dm", 1000);
        ADD_FAILURE() << "inflated beyond the limit";
    } catch (const gltf::LoadError& error) {
        // The limit of 1000 bytes is stated in whole MiB, rounded down, hence 0.
        EXPECT_STREQ(error.what(), "tower.b3dm: inflates to more than 0 MiB");
    }
}

// One way to damage the example tileset. `breakIt` edits the parsed JSON in place, so a case
// states only what differs from a valid tileset.
struct BadTileset {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* message; // after "tileset.json: "
};

TEST(Tilesets, BrokenTilesetsGiveOneLineNamingTileAndFault)
{
    // Tiles in the messages are named by child index from the root, so root/4 is children[4], the
    // one that names the external tileset. The last case points that tile at tileset.json itself,
    // the shortest possible cycle.
    const std::vector<BadTileset> cases = {
        {"no root", [](Json& j) { j.erase("root"); }, "tileset has no \"root\" tile"},
        {"version", [](Json& j) { j["asset"]["version"] = "2.0"; }, "asset version \"2.0\" is not 1.0"},
        {"no error", [](Json& j) { j["root"]["children"][1].erase("geometricError"); },
         "tile root/1 has no \"geometricError\""},
        {"box of 11", [](Json& j) { j["root"]["children"][0]["boundingVolume"]["box"].erase(0); },
         "tile root/0 has a bounding box that is not 12 numbers"},
        {"no volume kind", [](Json& j) { j["root"]["boundingVolume"] = {{"cube", 1}}; },
         "tile root has a boundingVolume that is neither box, sphere nor region"},
        {"refine", [](Json& j) { j["root"]["refine"] = "MERGE"; }, "tile root has refine \"MERGE\", neither ADD nor REPLACE"},
        {"transform", [](Json& j) { j["root"]["transform"] = {1, 2, 3}; },
         "tile root has a transform of 3 numbers, not 16"},
        {"content outside", [](Json& j) { j["root"]["children"][4]["content"]["uri"] = "../../etc/passwd.json"; },
         "external tileset of tile root/4: URI \"../../etc/passwd.json\" leads outside the model's folder"},
        {"content without uri", [](Json& j) { j["root"]["content"] = Json::object(); },
         "content of tile root has neither \"uri\" nor \"url\""},
        {"cycle", [](Json& j) { j["root"]["children"][4]["content"]["uri"] = "tileset.json"; },
         "content of tile root/4 names tileset \"tileset.json\", which contains this tile"},
    };
    for (const BadTileset& c : cases) {
        ScratchFolder folder("tileset");
        // The whole tileset is copied because reading tileset.json also opens the external one
        // beside it. A fresh folder for each case keeps one case's damage out of the next.
        std::filesystem::copy(kTileset, folder.Root(), std::filesystem::copy_options::recursive);
        Json j = Json::parse(ReadBytes(kTileset + "/tileset.json"));
        c.breakIt(j);
        // Overwrites the copied tileset.json; the committed one is never written to.
        const std::string path = folder.WriteJson("tileset.json", j);
        std::string message = "(no error)";
        try {
            tiles::ReadTileset(path);
        } catch (const gltf::LoadError& error) {
            message = error.what();
        }
        // Tileset messages start with the full path that was opened, unlike tile messages, which
        // start with the name the caller passes.
        const std::string expected = path + ": " + c.message;
        EXPECT_EQ(message.rfind(expected, 0), 0u) << c.name << ": " << message;
    }
}

// Here neither file names itself: a.json leads to sub/b.json, which leads back through
// "../a.json". A reader that compared a tileset only with the one directly naming it, or compared
// the URIs as written, would miss this and go round without end.
TEST(Tilesets, ExternalCycleThroughTwoFilesIsCaught)
{
    ScratchFolder folder("cycle");
    const Json a = {{"asset", {{"version", "1.0"}}}, {"geometricError", 1},
                    {"root", {{"boundingVolume", {{"sphere", {0, 0, 0, 1}}}}, {"geometricError", 1},
                              {"content", {{"uri", "sub/b.json"}}}}}};
    const Json b = {{"asset", {{"version", "1.0"}}}, {"geometricError", 1},
                    {"root", {{"boundingVolume", {{"sphere", {0, 0, 0, 1}}}}, {"geometricError", 1},
                              {"content", {{"uri", "../a.json"}}}}}};
    folder.WriteJson("sub/b.json", b);
    const std::string path = folder.WriteJson("a.json", a);
    try {
        tiles::ReadTileset(path);
        ADD_FAILURE() << "no error";
    } catch (const gltf::LoadError& error) {
        // Looks for a phrase anywhere in the message rather than at its start, because the error
        // arises one file down and its exact wording isn't fixed here.
        EXPECT_NE(std::string(error.what()).find("external tileset"), std::string::npos) << error.what();
    }
}

} // namespace
