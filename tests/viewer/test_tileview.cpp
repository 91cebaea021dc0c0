// The viewer on 3D Tiles content, run as a user runs it: the generated
// tileset against its reference pictures, and what the pixels prove: a
// hidden feature is gone, a styled one changes colour, ten thousand
// instances take one draw call per primitive, RGB565 colours arrive
// unchanged; the listings and the bad-input messages.
#include "Pictures.h"
#include "TileFixtures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kTileset = std::string(VEXA_EXAMPLES_DIR) + "/tileset";
const std::string kGolden = VEXA_GOLDEN_DIR;

class TileViewTest : public ViewerTest {
protected:
    // Renders `args` to a picture of 320 x 240.
    Picture Render(std::vector<std::string> args, ViewerResult* result = nullptr)
    {
        args.insert(args.end(), {"-o", Work("tiles.png"), "--size", "320x240", "-q"});
        const ViewerResult r = Run(args);
        if (result)
            *result = r;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("tiles.png"), picture));
        return picture;
    }

    // Tiles the checks need beyond the committed tileset.
    std::string CheckTile(const std::string& name)
    {
        if (!std::filesystem::exists(m_checks.Path(name))) {
            const std::string command = Quoted(VEXA_EXAMPLES_GENERATOR) + " --tile-checks " + Quoted(m_checks.Root().string());
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
        return m_checks.Path(name);
    }

private:
    ScratchFolder m_checks{"tile-checks"};
};

std::string WriteGzip(const std::string& path, const std::string& bytes)
{
    gzFile out = gzopen(path.c_str(), "wb");
    EXPECT_TRUE(out != nullptr) << path;
    EXPECT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())), int(bytes.size()));
    gzclose(out);
    return path;
}

// The example city's red tower (feature 2) in its own colour, lit: strong
// red, little green or blue.
size_t RedTowerPixels(const Picture& p)
{
    size_t count = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3)
        count += p.rgb[i] > 110 && p.rgb[i + 1] < 40 && p.rgb[i + 2] < 40 ? 1 : 0;
    return count;
}

struct TileGolden {
    const char* reference;
    std::vector<std::string> options;
};

// Set VEXA_UPDATE_GOLDEN=1 to write the references anew from this machine.
TEST_F(TileViewTest, TheExampleTilesetMatchesItsReferencePictures)
{
    const std::vector<TileGolden> cases = {
        {"tileset.png", {"--point-size", "2"}},
        // Seen from afar the root's low-detail content stands for the whole set.
        {"tileset-coarse.png", {"--max-sse", "100000"}},
        {"tileset-styled.png",
         {"--hide-feature", "city.b3dm:2", "--feature-color", "trees.i3dm:0=1,0,0", "--hide-layer", "points.pnts",
          "--feature-color", "park.cmpt:1=1,0.5,0.2"}},
    };
    for (const TileGolden& c : cases) {
        std::vector<std::string> args = {kTileset + "/tileset.json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ViewerResult result;
        Render(args, &result);
        EXPECT_EQ(result.err, "") << c.reference;
        ExpectMatchesReference(Work("tiles.png"), kGolden + "/" + c.reference);
    }
}

TEST_F(TileViewTest, AHiddenFeatureIsGoneAndAStyledOneChangesColour)
{
    const std::array<int, 3> background{46, 51, 61};
    const Picture plain = Render({kTileset + "/city.b3dm"});
    const Picture hidden = Render({kTileset + "/city.b3dm", "--hide-feature", "2"});
    EXPECT_GT(RedTowerPixels(plain), 800u);
    EXPECT_EQ(RedTowerPixels(hidden), 0u);
    EXPECT_GT(ForegroundPixels(hidden, background), ForegroundPixels(plain, background) / 2) << "the rest stays";
    // Coloured blue, the tower is blue: the colour replaces the one the file writes.
    const Picture blue = Render({kTileset + "/city.b3dm", "--feature-color", "2=0,0,1"});
    EXPECT_EQ(RedTowerPixels(blue), 0u);
    EXPECT_GT(PixelsNear(blue, {0, 0, 255}, 10), 800u);
    EXPECT_GT(ForegroundPixels(blue, background), ForegroundPixels(plain, background) * 9 / 10);
}

TEST_F(TileViewTest, TenThousandInstancesTakeOneDrawCallPerPrimitive)
{
    ViewerResult result;
    const Picture forest = Render({CheckTile("forest.i3dm")}, &result);
    (void)forest;
    // The tree has two primitives (trunk and crown): two instanced sub-meshes,
    // one entity, and the frame's batch count says two draw calls.
    const ViewerResult loud = Run({CheckTile("forest.i3dm"), "-o", Work("forest.png"), "--size", "320x240"});
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    EXPECT_NE(loud.err.find("(1 tiles, 1 entities, 2 sub-meshes, 2 draw calls, 2 programs)"), std::string::npos) << loud.err;
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("forest.png"), picture));
    EXPECT_GT(PixelsNear(picture, {40, 120, 50}, 60), size_t(320 * 240 / 20)) << "the forest covers the view";
}

TEST_F(TileViewTest, Rgb565ColoursArriveUnchanged)
{
    const Picture p = Render({CheckTile("rgb565.pnts"), "--point-size", "4"});
    for (const std::array<int, 3>& colour :
         {std::array<int, 3>{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}})
        EXPECT_GT(PixelsNear(p, colour, 6), 1500u) << colour[0] << "," << colour[1] << "," << colour[2];
}

TEST_F(TileViewTest, ListingsShowTheTreeAndTheBatchTable)
{
    const ViewerResult tree = Run({kTileset + "/tileset.json", "--list"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    for (const char* line :
         {", 8 tiles\n", "    root/4: sphere, error 5, REPLACE, external tileset external/tileset.json\n",
          "      root/4/0: sphere, error 5, ADD, content external/tower.b3dm\n",
          "drawn for the fitted view (800x600, --max-sse 16): 6 tiles\n", "  external/kiosk.b3dm (root/4/0/0,"})
        EXPECT_NE(tree.out.find(line), std::string::npos) << line << "\n" << tree.out;
    const ViewerResult coarse = Run({kTileset + "/tileset.json", "--list", "--max-sse", "100000"});
    EXPECT_NE(coarse.out.find("--max-sse 100000): 1 tiles\n  lowres.b3dm (root,"), std::string::npos) << coarse.out;
    const ViewerResult city = Run({kTileset + "/city.b3dm", "--list"});
    ASSERT_EQ(city.exitCode, 0) << city.err;
    for (const char* line : {"b3dm city.b3dm: BATCH_LENGTH 5, RTC_CENTER 1 -1 0\n",
                             "batch table: 5 features; properties name height\n",
                             "  feature 2: name \"Red tower\", height 10.0\n", "attributes POSITION NORMAL COLOR_0 _BATCHID"})
        EXPECT_NE(city.out.find(line), std::string::npos) << line << "\n" << city.out;
    const ViewerResult tower = Run({kTileset + "/external/tower.b3dm", "--list"});
    EXPECT_NE(tower.out.find("b3dm tower.b3dm (early header of 20 bytes): BATCH_LENGTH 1\n"), std::string::npos)
        << tower.out;
    EXPECT_FALSE(std::filesystem::exists(Work("tileset.png")));
}

TEST_F(TileViewTest, BadTileInputGivesOneLineAndItsExitCode)
{
    ScratchFolder folder("bad-tiles");
    std::filesystem::copy(kTileset, folder.Root(), std::filesystem::copy_options::recursive);
    std::string city = Slurp(folder.Path("city.b3dm"));
    city[8] = '\x7f'; // byteLength beyond the file
    folder.Write("city.b3dm", city);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{folder.Path("tileset.json")}, 2, "city.b3dm: b3dm byteLength 9343 is more than the 9249 bytes there are"},
        {{kTileset + "/tileset.json", "--feature-color", "nowhere.b3dm:1=1,0,0"}, 1,
         "no tile \"nowhere.b3dm\" is drawn (--list shows the tiles)"},
        {{kTileset + "/tileset.json", "--max-sse", "0"}, 1, "option --max-sse needs a number above 0, not \"0\""},
        {{kTileset + "/city.b3dm", "--hide-feature", "x"}, 1,
         "option --hide-feature needs a feature number ([TILE:]ID), not \"x\""},
        {{folder.Write("truncated.pnts", Slurp(kTileset + "/points.pnts").substr(0, 20))}, 2,
         "truncated.pnts: pnts header is cut short (20 of 28 bytes)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", Work("bad.png")});
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message << ": " << result.err;
        EXPECT_NE(result.err.find("vexa-gltf-view: " + c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(Work("bad.png")));
    }
}

// A technique parameter bound to a node (the lamp's MODELVIEW) is computed
// by the host: it must see the node where the tile puts it. Each plate is
// green where it lies within 2 m of its lamp, which is all of it; a lamp
// left where the tile's own coordinates have it turns the plate red.
TEST_F(TileViewTest, NodeBoundParametersSeeTheTilesPlacement)
{
    const Picture p = Render({CheckTile("lamps.json")});
    EXPECT_GT(PixelsNear(p, {26, 204, 51}, 30), size_t(320 * 240 / 50)) << "both plates lit by their lamps";
    EXPECT_EQ(PixelsNear(p, {204, 26, 26}, 30), 0u) << "no part of a plate far from its lamp";
}

// A tile whose volume lies outside the view of the root is neither read nor
// drawn, and the listing says so: its content here is a file that does not exist.
TEST_F(TileViewTest, ATileOutsideTheViewIsNotLoaded)
{
    ScratchFolder folder("tile-outside");
    std::filesystem::copy_file(kTileset + "/city.b3dm", folder.Path("city.b3dm"));
    Json tileset = RowOfTiles({"city.b3dm", "city.b3dm"}, 20);
    Json far = tileset["root"]["children"][0];
    far["transform"][12] = 500;
    far["content"]["uri"] = "missing.b3dm";
    tileset["root"]["children"].push_back(far);
    const std::string path = folder.WriteJson("tileset.json", tileset);

    const ViewerResult list = Run({path, "--list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("): 2 tiles\n  city.b3dm (root/0,"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("outside the view, not loaded: 1 tiles\n  root/2 (missing.b3dm)\n"), std::string::npos)
        << list.out;
    const ViewerResult render = Run({path, "-o", Work("outside.png"), "--size", "320x240"});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    EXPECT_NE(render.err.find("(2 tiles, 2 entities,"), std::string::npos) << render.err;
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("outside.png"), picture));
    EXPECT_GT(ForegroundPixels(picture, {46, 51, 61}), size_t(320 * 240 / 10)) << "the two tiles in view are drawn";
}

// Tiles of one exporter carry the same shader texts: the engine holds one
// program per distinct text, however many tiles or drawings use it, and a
// tile whose text the viewer changes (styled features) gets programs of its
// own. A file drawn again is named apart from every other drawing, even from
// a file whose own name looks like a second drawing's.
TEST_F(TileViewTest, TilesShareTheProgramsOfTheirShaderTextsAndEveryDrawingIsPlaced)
{
    ScratchFolder folder("tile-programs");
    const std::string city = Slurp(kTileset + "/city.b3dm");
    for (const char* name : {"a.b3dm", "b.b3dm", "a.b3dm@2", "c.b3dm", "d.b3dm", "e.b3dm"})
        folder.Write(name, city);
    const std::string repeated =
        folder.WriteJson("repeated.json", RowOfTiles({"a.b3dm", "a.b3dm", "a.b3dm@2", "b.b3dm", "a.b3dm"}, 20));
    const std::string distinct =
        folder.WriteJson("distinct.json", RowOfTiles({"a.b3dm", "b.b3dm", "c.b3dm", "d.b3dm", "e.b3dm"}, 20));
    struct Case {
        std::string input;
        std::vector<std::string> options;
        std::string counts;
    };
    const std::vector<Case> cases = {
        {repeated, {}, "(5 tiles, 5 entities, 5 sub-meshes, 5 draw calls, 2 programs)"},
        {distinct, {}, "(5 tiles, 5 entities, 5 sub-meshes, 5 draw calls, 2 programs)"},
        {distinct, {"--hide-feature", "b.b3dm:2"}, "(5 tiles, 5 entities, 5 sub-meshes, 5 draw calls, 4 programs)"},
    };
    std::vector<Picture> pictures;
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.input, "-o", Work("programs.png"), "--size", "320x240"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ViewerResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find(c.counts), std::string::npos) << c.counts << ": " << result.err;
        pictures.emplace_back();
        ASSERT_TRUE(LoadPng(Work("programs.png"), pictures.back()));
    }
    // Each drawing of the repeated file stands where its tile puts it.
    EXPECT_EQ(DifferingShare(pictures[0], pictures[1]), 0.0);
    // One of the five red towers goes, through the styled tile's own programs.
    const size_t allTowers = RedTowerPixels(pictures[1]);
    EXPECT_LT(RedTowerPixels(pictures[2]), allTowers * 9 / 10);
    EXPECT_GT(RedTowerPixels(pictures[2]), allTowers * 6 / 10);
}

// --max-bytes covers tiles as it covers glTF files: the tileset, its external
// tilesets, every tile read and every byte inflated from gzip, counted
// together for the whole run.
TEST_F(TileViewTest, TileFilesCountAgainstTheReadBudget)
{
    ScratchFolder folder("tile-budget");
    const std::string city = Slurp(kTileset + "/city.b3dm");
    // Bytes past a tile's byteLength are read but not parsed: a valid tile of any size.
    const std::string city400 = city + std::string(400000 - city.size(), '\0');
    folder.Write("city400.b3dm", city400);
    folder.Write("big.b3dm", city + std::string(1100000, '\0'));
    WriteGzip(folder.Path("bomb.b3dm"), city + std::string(2 << 20, '\0'));
    const std::string three = folder.WriteJson("three.json", RowOfTiles({"city400.b3dm", "city400.b3dm", "city400.b3dm"}, 20));
    const std::string bigContent = folder.WriteJson("big-content.json", RowOfTiles({"big.b3dm"}, 20));
    const std::string padded = folder.Write("padded.json", RowOfTiles({"city400.b3dm"}, 20).dump() + std::string(1100000, ' '));
    folder.Write("big-external.json", RowOfTiles({"city400.b3dm"}, 20).dump() + std::string(1100000, ' '));
    const std::string external = folder.WriteJson("external.json", RowOfTiles({"big-external.json"}, 20));
    const std::string beyond = "beyond the limit of 1048576 bytes for the whole model (--max-bytes)";
    struct Case {
        std::string input;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder.Path("big.b3dm"), "big.b3dm: the file needs 1109249 bytes, " + beyond},
        {folder.Path("bomb.b3dm"), "bomb.b3dm: the inflated gzip data needs "},
        {padded, "padded.json: the file needs "},
        {external, "external.json: external tileset of tile root/0 (\"big-external.json\") needs "},
        {bigContent, "big-content.json: content of tile root/0 (\"big.b3dm\") needs 1109249 bytes, " + beyond},
        // Each tile alone fits; the third passes the limit.
        {three, "three.json: content of tile root/2 (\"city400.b3dm\") needs 400000 bytes, " + beyond},
    };
    for (const Case& c : cases) {
        const ViewerResult result = Run({c.input, "-o", Work("budget.png"), "--max-bytes", "1M"});
        EXPECT_EQ(result.exitCode, 2) << c.message << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(beyond + "\n"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(Work("budget.png")));
    }
    // Within the default limit the same tiles render.
    const ViewerResult fits = Run({three, "-o", Work("budget.png"), "--size", "64x64", "-q"});
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
}

// A glTF 1.0 file of `count` root nodes, each a layer of its own, all
// showing one triangle.
Json RootNodesModel(int count)
{
    Json nodes = Json::object(), roots = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "n" + std::to_string(i);
        nodes[id] = {{"meshes", {"m"}}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, i % 60, i / 60, 0, 1}}};
        roots.push_back(id);
    }
    return {{"asset", {{"version", "1.0"}}},
            {"buffers", {{"b", {{"byteLength", 44},
                                {"uri", "data:application/octet-stream;base64,"
                                        "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}}}}},
            {"bufferViews", {{"v", {{"buffer", "b"}, {"byteLength", 36}, {"target", 34962}}},
                             {"i", {{"buffer", "b"}, {"byteOffset", 36}, {"byteLength", 6}, {"target", 34963}}}}},
            {"accessors", {{"p", {{"bufferView", "v"}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
                                  {"min", {0, 0, 0}}, {"max", {1, 1, 0}}}},
                           {"x", {{"bufferView", "i"}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}}},
            {"meshes", {{"m", {{"primitives", {{{"attributes", {{"POSITION", "p"}}}, {"indices", "x"}}}}}}}},
            {"nodes", nodes},
            {"scene", "s"},
            {"scenes", {{"s", {{"nodes", roots}}}}}};
}

// --max-bytes also covers what the engine will hold once the scene is built
// (entities, nodes, layers, meshes, materials, and each tile's model until
// it is built), counted before it is built: inputs that read little but
// would hold much are refused in one line, and pass with room enough.
TEST_F(TileViewTest, WhatTheEngineWillHoldCountsAgainstTheBudget)
{
    ScratchFolder folder("engine-budget");
    const std::string city = Slurp(kTileset + "/city.b3dm");
    std::vector<std::string> tiles;
    for (int i = 0; i < 30; ++i)
        tiles.push_back(folder.Write("city" + std::to_string(i) + ".b3dm", city));
    for (std::string& tile : tiles)
        tile = std::filesystem::path(tile).filename().string();
    const std::string tileset = folder.WriteJson("thirty.json", RowOfTiles(tiles, 20));
    const std::string roots = folder.WriteJson("roots.gltf", RootNodesModel(3000));
    struct Case {
        std::string input;
        std::string limit;      // what the files read stay well within
        std::string message;    // of the refusal
        std::string roomEnough; // the run renders
    };
    const std::vector<Case> cases = {
        // About 0.6 MB read, 1.1 MB more held.
        {tileset, "1M", "beyond the limit of 1048576 bytes for the whole model (--max-bytes)\n", "4M"},
        // About 3 MB read (the parsed tree most of it), 8.5 MB held.
        {roots, "8M",
         "roots.gltf: what the engine holds for 3000 entities on 3000 layers, 1 mesh and 1 material needs 8464428 "
         "bytes, beyond the limit of 8388608 bytes for the whole model (--max-bytes)\n",
         "16M"},
    };
    for (const Case& c : cases) {
        const ViewerResult refused = Run({c.input, "-o", Work("held.png"), "--max-bytes", c.limit});
        EXPECT_EQ(refused.exitCode, 2) << c.input << ": " << refused.err;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(Work("held.png")));
        const ViewerResult fits = Run({c.input, "-o", Work("held.png"), "--size", "64x64", "-q", "--max-bytes", c.roomEnough});
        EXPECT_EQ(fits.exitCode, 0) << c.input << ": " << fits.err;
        std::filesystem::remove(Work("held.png"));
    }
}

// A tile's glTF takes the road a glTF file takes: the same materials
// (KHR_materials_common made into techniques, BLEND into the translucent
// queue), the same camera and moment, so the same picture.
TEST_F(TileViewTest, ATileAndTheSameGltfAloneGiveTheSamePicture)
{
    const std::string fixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures";
    struct Case {
        std::string gltf;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {VEXA_EXAMPLES_DIR "/city.glb", {}},
        {fixtures + "/common-techniques.gltf", {"--camera", "file"}},
        {fixtures + "/common-transparent.gltf", {"--camera", "file"}},
        {fixtures + "/animated-node.gltf", {"--camera", "file", "--time", "1.5"}},
    };
    ScratchFolder folder("tile-and-file");
    for (const Case& c : cases) {
        const std::string name = std::filesystem::path(c.gltf).stem().string();
        const std::string tile = folder.Write(name + ".b3dm", BatchedAround(ReadBytes(c.gltf)));
        std::vector<std::string> alone = {c.gltf}, wrapped = {tile};
        alone.insert(alone.end(), c.options.begin(), c.options.end());
        wrapped.insert(wrapped.end(), c.options.begin(), c.options.end());
        const Picture file = Render(alone), batched = Render(wrapped);
        EXPECT_GT(ForegroundPixels(batched, {46, 51, 61}), size_t(320 * 240 / 50)) << name << " draws as a tile";
        EXPECT_LE(DifferingShare(file, batched), kDifferingShare) << name;
        if (name == "common-transparent") {
            // The blue quad in front blends over the red one behind.
            const std::array<int, 3> mixed = batched.At(160, 120);
            EXPECT_NEAR(mixed[0], 128, 20);
            EXPECT_NEAR(mixed[2], 128, 20);
        }
    }
}

// What a run reports of itself, a tile's as a file's: the phases' times,
// the compiler's log of a shader that does not compile.
TEST_F(TileViewTest, ATileRunReportsAsAFileRunDoes)
{
    ScratchFolder folder("tile-reports");
    const std::string tile = folder.Write("city.b3dm", BatchedAround(ReadBytes(VEXA_EXAMPLES_DIR "/city.glb")));
    ViewerResult timed;
    Render({tile, "--timings"}, &timed);
    for (const char* phase : {"engine start", "build", "frame and read-back", "PNG"})
        EXPECT_NE(timed.err.find(phase), std::string::npos) << phase << "\n" << timed.err;

    Json model = TriangleModel();
    model["shaders"]["fs"]["uri"] = TextUri("void main() { gl_FragColor = vec4(1.0) }\n");
    const std::string text = model.dump();
    const std::string bad = folder.Write("bad.b3dm", BatchedAround(tiles::Bytes(text.begin(), text.end())));
    const ViewerResult refused = Run({bad, "-o", Work("bad.png")});
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("the fragment shader of technique \"flat\" does not compile: 0:"), std::string::npos)
        << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
}

} // namespace

#endif
