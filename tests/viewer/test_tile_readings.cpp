// Tiles in the forms the producers of the 3D Tiles 1.0 era wrote them (the
// generator's --tile-readings), drawn by the viewer: each form shows what it
// holds, and what it takes a lenient reading to see is named in one line.
#include "Pictures.h"
#include "TileFixtures.h"
#include "ViewerTest.h"

#include "gltf/Loader.h"
#include "tiles/TileContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::array<int, 3> kBackground{46, 51, 61};

class TileReadingsTest : public ViewerTest {
protected:
    // A tile written by the generator's --tile-readings.
    std::string Reading(const std::string& name)
    {
        if (!std::filesystem::exists(m_readings.Path(name))) {
            const std::string command =
                Quoted(VEXA_EXAMPLES_GENERATOR) + " --tile-readings " + Quoted(m_readings.Root().string());
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
        return m_readings.Path(name);
    }

    // Renders `args` to a picture of 320 x 240; the run's streams in `result`.
    Picture Render(std::vector<std::string> args, ViewerResult& result)
    {
        args.insert(args.end(), {"-o", Work("reading.png"), "--size", "320x240"});
        result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("reading.png"), picture));
        return picture;
    }

    const ScratchFolder& Readings() const { return m_readings; }

private:
    ScratchFolder m_readings{"tile-readings"};
};

// How many distinct grey levels (by red channel) the foreground shows: a
// lit box shows its faces in several, an unlit or black one in one.
size_t ShadesOf(const Picture& p)
{
    std::set<int> shades;
    for (size_t i = 0; i < p.rgb.size(); i += 3)
        if (!IsBackground({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]}, kBackground))
            shades.insert(p.rgb[i] / 16);
    return shades.size();
}

TEST_F(TileReadingsTest, OctEncodedNormalsThatTheTechniqueDecodesLightTheBoxAsFloatNormalsDo)
{
    ViewerResult result;
    const Picture floats = Render({Reading("box-float.b3dm")}, result);
    const Picture oct = Render({Reading("box-oct.b3dm")}, result);
    EXPECT_GT(ForegroundPixels(floats, kBackground), 5000u);
    EXPECT_GE(ShadesOf(floats), 3u) << "the faces are lit differently";
    EXPECT_LT(DifferingShare(floats, oct), 0.005);
}

TEST_F(TileReadingsTest, TheEarlyBodyBufferIsReadWithANote)
{
    ViewerResult plain, legacy;
    const Picture expected = Render({Reading("box-float.b3dm")}, plain);
    const Picture picture = Render({Reading("legacy-body.b3dm")}, legacy);
    EXPECT_LT(DifferingShare(expected, picture), 0.005);
    EXPECT_NE(legacy.err.find("vexa-gltf-view: read leniently: legacy-body.b3dm: buffer \"KHR_binary_glTF\" read as "
                              "the container's body \"binary_glTF\"\n"),
              std::string::npos)
        << legacy.err;
}

// Inside the tileset that was opened a tile's glTF reaches every folder;
// outside it nothing, through a link neither.
TEST_F(TileReadingsTest, ATileReadsFilesAnywhereInsideTheTilesetAndNothingOutside)
{
    const std::string set = std::filesystem::path(Reading("siblings/set/box.json")).parent_path().string();
    std::filesystem::create_symlink("../../outside/box.glsl", set + "/shaders/link.glsl");
    ViewerResult result;
    const Picture box = Render({set + "/box.json"}, result);
    EXPECT_GT(ForegroundPixels(box, kBackground), 5000u) << result.err;
    for (const char* outside : {"escape", "link"}) {
        const ViewerResult refused = Run({set + "/" + outside + ".json", "-o", Work("refused.png")});
        EXPECT_EQ(refused.exitCode, 2) << outside;
        EXPECT_EQ(refused.err, "vexa-gltf-view: tiles/" + std::string(outside) + ".b3dm: shader \"boxVS\": URI \"" +
                                   (std::string(outside) == "escape" ? "../../outside/box.glsl" : "../shaders/link.glsl") +
                                   "\" leads outside the model's folder\n");
    }
}

// Where two pictures show something other than the background, as a share
// of the pixels where either does.
double ForegroundMismatch(const Picture& a, const Picture& b)
{
    size_t either = 0, differing = 0;
    for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); i += 3) {
        const bool inA = !IsBackground({a.rgb[i], a.rgb[i + 1], a.rgb[i + 2]}, kBackground);
        const bool inB = !IsBackground({b.rgb[i], b.rgb[i + 1], b.rgb[i + 2]}, kBackground);
        either += inA || inB ? 1 : 0;
        differing += inA != inB ? 1 : 0;
    }
    return either == 0 ? 1.0 : double(differing) / double(either);
}

TEST_F(TileReadingsTest, CesiumRtcMovesAGltfTwoTileAsItMovesAGltfOneTile)
{
    ViewerResult one, two;
    const Picture first = Render({Reading("rtc/rtc1.json")}, one);
    const Picture second = Render({Reading("rtc/rtc2.json")}, two);
    EXPECT_GT(ForegroundPixels(first, kBackground), 5000u);
    EXPECT_LT(ForegroundMismatch(first, second), 0.03) << "the 2.0 box stands where the 1.0 box does";
    EXPECT_EQ(two.err.find("CESIUM_RTC"), std::string::npos) << two.err;
}

// Pixels of the left and right quarters that are not the background.
std::pair<size_t, size_t> OuterQuarters(const Picture& p)
{
    size_t left = 0, right = 0;
    const size_t width = size_t(p.width);
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        if (IsBackground({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]}, kBackground))
            continue;
        const size_t x = (i / 3) % width;
        left += x < width / 4 ? 1 : 0;
        right += x >= width * 3 / 4 ? 1 : 0;
    }
    return {left, right};
}

// A tileset of 3D Tiles 1.1 with explicit tiles whose content is glTF.
TEST_F(TileReadingsTest, AVersionOneOneTilesetOfGltfTilesDrawsThemAll)
{
    ViewerResult result;
    const Picture picture = Render({Reading("v11/tileset.json")}, result);
    // The boxes stand 4 m left and right of the centre, 4 m apart: each
    // reaches into its outer quarter of the picture.
    const auto [left, right] = OuterQuarters(picture);
    EXPECT_GT(left, 3000u) << "the glTF 1.0 tile";
    EXPECT_GT(right, 3000u) << "the glTF 2.0 tile";
}

TEST_F(TileReadingsTest, DracoCompressedPointsDrawAndListAsTheirPlainTwin)
{
    ViewerResult plain, draco;
    const Picture expected = Render({Reading("plane.pnts"), "--point-size", "3"}, plain);
    const Picture picture = Render({Reading("plane-draco.pnts"), "--point-size", "3"}, draco);
    EXPECT_GT(PixelsNear(expected, {230, 40, 30}, 40), 1000u) << "the red quadrant";
    EXPECT_LT(DifferingShare(expected, picture), 0.01);
    const ViewerResult listed = Run({Reading("plane-draco.pnts"), "--list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("4096 points (POSITION, RGB, 3DTILES_draco_point_compression)"), std::string::npos)
        << listed.out;
    // Draco orders the points its own way; each keeps its quadrant, an integer.
    const size_t row = listed.out.find("batch table: 4096 features; properties quadrant\n  feature 0: quadrant ");
    ASSERT_NE(row, std::string::npos) << listed.out;
    const std::string first = listed.out.substr(listed.out.find("quadrant ", row + 50) + 9, 2);
    EXPECT_TRUE(first[0] >= '0' && first[0] <= '3' && first[1] == '\n') << first;
    EXPECT_EQ(listed.out.find("not read"), std::string::npos) << listed.out;
}

// A few bytes of Draco bitstream can state millions of points, or a table
// can name one decoded attribute for thousands of properties: what the
// stream states is checked against the tile and charged before the decoder
// allocates it (it allocated first, then found the data missing), and each
// property taken from it is charged as it is made.
TEST_F(TileReadingsTest, ADracoBitstreamIsSizedBeforeItIsDecoded)
{
    constexpr size_t kPointTables = 28;
    const tiles::Bytes tile = ReadBytes(Reading("plane-draco.pnts"));
    const Json features = Json::parse(tile.begin() + kPointTables, tile.begin() + kPointTables + Get32(tile, 12));
    const size_t stream = kPointTables + Get32(tile, 12) +
                          features["extensions"]["3DTILES_draco_point_compression"]["byteOffset"].get<size_t>();
    constexpr size_t kPointCountAt = 11; // after the bitstream's header
    tiles::Bytes stating = tile;
    Put32(stating, stream + kPointCountAt, 100000000);
    const size_t batchAt = kPointTables + Get32(tile, 12) + Get32(tile, 16);
    Json batch = Json::parse(tile.begin() + long(batchAt), tile.begin() + long(batchAt + Get32(tile, 20)));
    Json& properties = batch["extensions"]["3DTILES_draco_point_compression"]["properties"];
    const Json quadrant = properties.begin().value();
    for (int p = 0; p < 2000; ++p)
        properties["q" + std::to_string(p)] = quadrant;
    const tiles::Bytes naming = WithBatchTable(tile, kPointTables, batch, {});
    const struct {
        const char* what;
        tiles::Bytes tile;
        std::string message;
    } cases[] = {
        {"a hundred million points stated", stating,
         "stated.pnts: the 3DTILES_draco_point_compression bitstream holds 100000000 points, POINTS_LENGTH says 4096"},
        {"two thousand properties on one attribute", naming,
         "stated.pnts: batch table property \"q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WorkFolder().Write("stated.pnts", std::string(c.tile.begin(), c.tile.end()));
        const ViewerResult result = Run({path, "-o", Work("stated.png"), "--max-bytes", "8M", "-q"});
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

TEST_F(TileReadingsTest, GltfZeroEightIsUpgradedOnReadingWithANote)
{
    const std::string path = Reading("gltf08.b3dm");
    const std::string bytes = Slurp(path);
    const tiles::TileContent tile = tiles::ReadTile(tiles::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "gltf08.b3dm");
    ASSERT_TRUE(tile.batched);
    const gltf::Model model = gltf::LoadModelFromBytes(tile.batched->glb, "gltf08.b3dm", Readings().Root().string());
    const gltf::Technique& technique = *model.techniques.Find("box");
    EXPECT_EQ(technique.program, "box");
    EXPECT_EQ(technique.attributes.size(), 2u);
    EXPECT_EQ(technique.states.enable, (std::vector<int>{2884, 2929}));
    EXPECT_EQ(model.materials.Find("box")->technique, "box");
    EXPECT_EQ(model.meshes.Find("box")->primitives[0].mode, 4);
    EXPECT_EQ(model.accessors.Find("positions")->type, "VEC3");
    ASSERT_EQ(model.lenient.size(), 1u);
    EXPECT_EQ(model.lenient[0], "gltf08.b3dm: glTF 0.8 upgraded to 1.0 on reading (accessors' GL types, allExtensions, "
                                "materials' instanceTechnique, primitives' primitive, rotations as axis and angle, "
                                "techniques' passes)");
    ViewerResult plain, upgraded;
    const Picture expected = Render({Reading("box-float.b3dm")}, plain);
    const Picture picture = Render({path}, upgraded);
    EXPECT_LT(DifferingShare(expected, picture), 0.005) << "a turn of 0 about Y is no turn";
    EXPECT_NE(upgraded.err.find("read leniently: gltf08.b3dm: glTF 0.8 upgraded"), std::string::npos) << upgraded.err;
}

// Both forms of the class hierarchy read alike, listed with classes,
// instances and parents.
TEST_F(TileReadingsTest, TheBatchTableHierarchyInBothFormsIsReadAndListed)
{
    for (const char* form : {"3DTILES_batch_table_hierarchy", "HIERARCHY"}) {
        const std::string name = std::string(form) == "HIERARCHY" ? "hierarchy-early.b3dm" : "hierarchy.b3dm";
        const std::string bytes = Slurp(Reading(name));
        const tiles::TileContent tile =
            tiles::ReadTile(tiles::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), name);
        ASSERT_TRUE(tile.batched && tile.batched->batchTable.hierarchy) << name;
        const tiles::BatchHierarchy& h = *tile.batched->batchTable.hierarchy;
        EXPECT_TRUE(h.IsOfClass(0, "Wall"));
        EXPECT_TRUE(h.IsOfClass(2, "Kiosk")) << "a wall of the kiosk";
        EXPECT_FALSE(h.IsOfClass(2, "Building"));
        EXPECT_TRUE(h.IsOfClass(3, "Block")) << "through its building";
        EXPECT_FALSE(h.IsOfClass(1, "Tree"));
        EXPECT_TRUE(tile.batched->batchTable.unread.empty()) << name;
        const ViewerResult listed = Run({Reading(name), "--list"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        for (const std::string& line :
             {"class hierarchy (" + std::string(form) + "): 4 classes, 7 instances\n", std::string("  class Wall: 4 instances; properties color, height\n"),
              std::string("  class Block: 1 instances; properties name\n"),
              std::string("  feature 2: Wall color \"yellow\", height 2.5; parents 5 (Kiosk)\n")})
            EXPECT_NE(listed.out.find(line), std::string::npos) << name << " lacks " << line << listed.out;
    }
}

// Walls 0 and 1 (left) belong to a building, 2 and 3 (right) to a kiosk,
// both to a block.
TEST_F(TileReadingsTest, FeaturesAreStyledByTheirClassOrAnAncestorsClass)
{
    ViewerResult plain, hidden, coloured, none;
    const auto [left, right] = OuterQuarters(Render({Reading("hierarchy.b3dm")}, plain));
    const auto [keptLeft, keptRight] = OuterQuarters(Render({Reading("hierarchy.b3dm"), "--hide-feature", "class=Kiosk"}, hidden));
    EXPECT_GT(right, 2000u);
    EXPECT_LT(keptRight, right / 10) << "the kiosk's walls are gone";
    EXPECT_GT(keptLeft, left * 9 / 10) << "the building's stay";
    const Picture blue = Render({Reading("hierarchy.b3dm"), "--feature-color", "hierarchy.b3dm:class=Block=0,0,1"}, coloured);
    EXPECT_EQ(PixelsNear(blue, {230, 153, 51}, 30), 0u) << "no wall keeps its orange top";
    EXPECT_GT(PixelsNear(blue, {0, 0, 255}, 60) + PixelsNear(blue, {0, 0, 191}, 60), 1000u) << "every wall of the block";
    Render({Reading("hierarchy.b3dm"), "--hide-feature", "class=Tree"}, none);
    EXPECT_NE(none.err.find("note: hierarchy.b3dm has no feature of class Tree, so --hide-feature class=Tree changes "
                            "nothing there\n"),
              std::string::npos)
        << none.err;
}

// Pixels where one channel is well above the other two.
size_t PixelsLeaning(const Picture& p, size_t channel)
{
    size_t count = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        const int c = p.rgb[i + channel], a = p.rgb[i + (channel + 1) % 3], b = p.rgb[i + (channel + 2) % 3];
        count += c > 60 && c > 2 * a && c > 2 * b ? 1 : 0;
    }
    return count;
}

TEST_F(TileReadingsTest, VertexColoursTintACommonMaterialInABatchedModel)
{
    ViewerResult result;
    const Picture picture = Render({Reading("vertex-colours.b3dm")}, result);
    EXPECT_GT(PixelsLeaning(picture, 0), 1500u) << "the red west side";
    EXPECT_GT(PixelsLeaning(picture, 2), 1500u) << "the blue east side";
}

} // namespace

#endif
