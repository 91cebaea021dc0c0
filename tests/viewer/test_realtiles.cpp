// Real tiles of the glTF 1.0 era, as their producers wrote them for one
// client (tests/data/realtiles, with their source and licence): their
// shaders' use of that client's built-ins, and what a shader that does not
// compile, or names a built-in the host lacks, tells the user; styling as
// that client styles; points sized, and content framed, to be seen; what a
// run that draws nothing says.
#include "Pictures.h"
#include "TileFixtures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kRealTiles = std::string(VEXA_TEST_DATA_DIR) + "/realtiles";
const std::string kBatchedColors = kRealTiles + "/Batched/BatchedColors/batchedColors.b3dm";
const std::string kPointCloud = kRealTiles + "/PointCloud/PointCloudRGB/tileset.json";
const std::array<int, 3> kBackground{46, 51, 61};

std::string Slurped(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The bytes with every `from` replaced by `to` of the same length, so that
// the tile's lengths and offsets still hold.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to)
{
    EXPECT_EQ(from.size(), to.size());
    bool found = false;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        found = true;
    }
    EXPECT_TRUE(found) << from;
    return bytes;
}

// Where the binary glTF of a batched tile of the current layout begins.
size_t GlbStart(const std::string& tile)
{
    const tiles::Bytes header(tile.begin(), tile.begin() + 28);
    size_t at = 28;
    for (size_t field = 12; field < 28; field += 4)
        at += Get32(header, field);
    return at;
}

class RealTilesTest : public ViewerTest {
protected:
    ViewerResult RenderTile(const std::string& path, Picture* picture = nullptr, std::vector<std::string> options = {})
    {
        std::vector<std::string> args = {path, "-o", Work("tile.png"), "--size", "320x240"};
        args.insert(args.end(), options.begin(), options.end());
        const ViewerResult r = Run(args);
        if (picture && r.exitCode == 0) {
            EXPECT_TRUE(LoadPng(Work("tile.png"), *picture));
        }
        return r;
    }
};

// Pixels of a hue (the share of each channel against the brightest), lit
// by the sun (brightest above 100) and in the shade (12 to 90).
struct LitPixels {
    size_t sunlit = 0;
    size_t shaded = 0;
};

LitPixels PixelsOf(const Picture& p, const std::array<double, 3>& hue)
{
    LitPixels out;
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        const int brightest = std::max({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]});
        bool near = true;
        for (size_t c = 0; c < 3; ++c)
            near = near && std::abs(p.rgb[i + c] - hue[c] * brightest) <= 0.15 * brightest + 6;
        out.sunlit += near && brightest > 100 ? 1 : 0;
        out.shaded += near && brightest >= 12 && brightest < 90 ? 1 : 0;
    }
    return out;
}

// The fragment shader lights by the client's czm_sunDirectionEC, declared
// by the host as the direction towards the light "SunLight" in eye space:
// the red box (diffuse 1, 0, 0; ambient 0.2 of 0.2) shows a sunlit face far
// brighter than its ambient floor, and faces turned from the sun darker.
TEST_F(RealTilesTest, TheSunOfTheProducersClientLightsTheBoxes)
{
    const std::string tile = Slurped(kBatchedColors);
    // The same glTF taken out of the tile and opened alone.
    const std::string alone = WorkFolder().Write("batchedColors.glb", tile.substr(GlbStart(tile)));
    for (const std::string& input : {kBatchedColors, alone}) {
        Picture picture;
        const ViewerResult r = RenderTile(input, &picture, {"-q"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const LitPixels red = PixelsOf(picture, {1, 0, 0});
        EXPECT_GT(red.sunlit, 40u) << input;
        EXPECT_GT(red.shaded, 5u) << input;
    }
}

struct BadShader {
    const char* from;
    const char* to;
    const char* message; // the whole line, after the viewer's name and the file's
};

TEST_F(RealTilesTest, ABadShaderIsOneLineNamingWhatIsWrongAndWhere)
{
    const std::vector<BadShader> cases = {
        {"czm_sunDirectionEC", "czm_sunDirectionXY",
         "the fragment shader of technique \"technique0\" uses czm_sunDirectionXY, a built-in of the tiles' client "
         "that this host does not provide"},
        // Line 20 of the file's fragment shader, whatever the host puts in front of it.
        {"max(dot(normal,l), 0.)", "mux(dot(normal,l), 0.)",
         "the fragment shader of technique \"technique0\" does not compile: 0:20(40): error: no function with name "
         "'mux'"},
        // The same without a built-in of the client's in front: line 19.
        {"normalize(czm_sunDirectionEC);", "vec3(0.0,0.0,1.0);mux(1.0);   ",
         "the fragment shader of technique \"technique0\" does not compile: 0:19(29): error: no function with name "
         "'mux'"},
    };
    for (const BadShader& c : cases) {
        const std::string tile = Replaced(Slurped(kBatchedColors), c.from, c.to);
        // The tile, and its glTF opened alone: the same line.
        WorkFolder().Write("bad.b3dm", tile);
        WorkFolder().Write("bad.glb", tile.substr(GlbStart(tile)));
        for (const char* file : {"bad.b3dm", "bad.glb"}) {
            const ViewerResult r = RenderTile(WorkFolder().Path(file), nullptr, {"-q"});
            EXPECT_EQ(r.exitCode, 2) << c.to;
            const std::string named = file == std::string("bad.glb") ? WorkFolder().Path(file) : file;
            const std::string expected = "vexa-gltf-view: " + named + ": " + c.message;
            EXPECT_EQ(r.err.substr(0, expected.size()), expected) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
}

struct StyleCase {
    std::vector<std::string> options;
    std::array<double, 3> colour; // the hue of the red box as styled
};

// The red box (feature 0) takes the feature's colour in place of its
// diffuse colour (_3DTILESDIFFUSE) and is lit by the sun as before; with an
// alpha, that share of it. Multiplied, green on red would be black.
TEST_F(RealTilesTest, AFeatureColourReplacesTheDiffuseColourAndIsLit)
{
    const std::vector<StyleCase> cases = {
        {{}, {1, 0, 0}},
        {{"--feature-color", "0=0,1,0"}, {0, 1, 0}},
        {{"--feature-color", "0=0,1,0,0.5"}, {1, 1, 0}},
    };
    for (const StyleCase& c : cases) {
        Picture picture;
        const ViewerResult r = RenderTile(kBatchedColors, &picture, c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const LitPixels styled = PixelsOf(picture, c.colour);
        EXPECT_GT(styled.sunlit, 40u) << ::testing::PrintToString(c.options);
        EXPECT_GT(styled.shaded, 5u) << ::testing::PrintToString(c.options);
        if (!c.options.empty()) {
            EXPECT_EQ(PixelsOf(picture, {1, 0, 0}).sunlit, 0u) << "no red left";
        }
    }
}

std::string Bytes32(std::uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = static_cast<char>(value >> (8 * i));
    return out;
}

// The tile's glTF alone inside a batched model without features.
std::string WithoutFeatures(const std::string& tile)
{
    const size_t glb = GlbStart(tile);
    const std::string features = R"({"BATCH_LENGTH":0}          )"; // to a multiple of 8 after the header
    const std::string body = features + tile.substr(glb);
    return "b3dm" + Bytes32(1) + Bytes32(static_cast<std::uint32_t>(28 + body.size())) +
           Bytes32(static_cast<std::uint32_t>(features.size())) + Bytes32(0) + Bytes32(0) + Bytes32(0) + body;
}

// The batched tile with `prefix` put in front of its glTF's fragment shader
// (a new view at the end of the binary body; every length made right).
std::string WithFragmentPrefix(const std::string& tile, const std::string& prefix)
{
    const size_t glbAt = GlbStart(tile);
    const std::string glb = tile.substr(glbAt);
    const tiles::Bytes glbBytes(glb.begin(), glb.end());
    const std::uint32_t contentLength = Get32(glbBytes, 12);
    Json json = Json::parse(glb.substr(20, contentLength));
    std::string body = glb.substr(20 + contentLength);
    Json& view = json["bufferViews"][json["shaders"]["fragmentShader0"]["extensions"]["KHR_binary_glTF"]["bufferView"]
                                         .get<std::string>()];
    const std::string text = prefix + body.substr(view.value("byteOffset", size_t(0)), view["byteLength"].get<size_t>());
    view["byteOffset"] = body.size();
    view["byteLength"] = text.size();
    body += text;
    json["buffers"]["binary_glTF"]["byteLength"] = body.size();
    std::string content = json.dump();
    while ((20 + content.size()) % 4 != 0)
        content += ' ';
    const std::string newGlb = "glTF" + Bytes32(1) + Bytes32(static_cast<std::uint32_t>(20 + content.size() + body.size())) +
                               Bytes32(static_cast<std::uint32_t>(content.size())) + Bytes32(0) + content + body;
    std::string out = tile.substr(0, glbAt) + newGlb;
    return out.substr(0, 8) + Bytes32(static_cast<std::uint32_t>(out.size())) + out.substr(12);
}

// Runs of two million spaces in a shader, in a comment and inside a
// declaration the styling turns into a global: scanned without a regular
// expression's recursion (which overflowed the stack on them), the tile is drawn.
TEST_F(RealTilesTest, AShaderWithMillionsOfSpacesIsDrawn)
{
    const std::string spaces(2000000, ' ');
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"/*" + spaces + "*/\n", {}},
        {"uniform" + spaces + "highp float u_unused;\n", {"--feature-color", "0=0,1,0"}},
    };
    for (const auto& [prefix, options] : cases) {
        const std::string path = WorkFolder().Write("spaces.b3dm", WithFragmentPrefix(Slurped(kBatchedColors), prefix));
        Picture picture;
        const ViewerResult r = RenderTile(path, &picture, options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_GT(ForegroundPixels(picture, kBackground), 500u);
    }
}

struct StyleNote {
    std::string tile;
    std::vector<std::string> options;
    std::string note;
};

// A style of a feature the tile does not have is a note, and the rest is drawn.
TEST_F(RealTilesTest, AStyleOfAFeatureTheTileLacksIsANote)
{
    const std::string bare = WorkFolder().Write("bare.b3dm", WithoutFeatures(Slurped(kBatchedColors)));
    const std::vector<StyleNote> cases = {
        {kBatchedColors, {"--hide-feature", "10"},
         "vexa-gltf-view: note: batchedColors.b3dm has 10 features (0 to 9), so --hide-feature 10 changes nothing there\n"},
        {kBatchedColors, {"--feature-color", "batchedColors.b3dm:4000000000=1,0,0"},
         "vexa-gltf-view: note: batchedColors.b3dm has 10 features (0 to 9), so --feature-color 4000000000 changes nothing there\n"},
        {bare, {"--hide-feature", "0"}, "vexa-gltf-view: note: bare.b3dm has no features, so --hide-feature 0 changes nothing there\n"},
    };
    for (const StyleNote& c : cases) {
        Picture picture;
        const ViewerResult r = RenderTile(c.tile, &picture, c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.substr(0, c.note.size()), c.note) << r.err;
        EXPECT_GT(PixelsOf(picture, {1, 0, 0}).sunlit, 40u) << "the red box is still drawn";
    }
}

// A name of the client's that the shader declares itself is its own.
TEST_F(RealTilesTest, AClientNameTheShaderDeclaresItselfIsLeftToIt)
{
    const std::string path =
        WorkFolder().Write("own.b3dm", Replaced(Slurped(kBatchedColors), "uniform float u_shininess;\nuniform float u_transparency;",
                                                "float u_transparency=1.;vec3 czm_sunDirectionEC=vec3(1);"));
    const ViewerResult r = RenderTile(path, nullptr, {"-q"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

struct PointSizeCase {
    std::vector<std::string> options;
    size_t leastCovered;
    size_t mostCovered;
};

// 1000 points in a cube of 10 m. One pixel a point leaves the cube all but
// empty; sized by the tile's spacing (its geometric error is 0: the cube
// root of the sphere's volume a point has), as the era's client drew them,
// the points close up into the cube's faces. --point-size fixes the size.
TEST_F(RealTilesTest, PointsCoverTheirSpacingUnlessTheirSizeIsGiven)
{
    const std::vector<PointSizeCase> cases = {
        {{}, 9000, 30000},
        {{"--point-size", "1"}, 500, 1000},
        {{"--point-size", "3"}, 3000, 9000},
    };
    for (const PointSizeCase& c : cases) {
        Picture picture;
        const ViewerResult r = RenderTile(kPointCloud, &picture, c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const size_t covered = ForegroundPixels(picture, kBackground);
        EXPECT_GE(covered, c.leastCovered) << ::testing::PrintToString(c.options);
        EXPECT_LE(covered, c.mostCovered) << ::testing::PrintToString(c.options);
    }
}

// The share of the picture's width and height that its foreground spans.
std::array<double, 2> ForegroundSpan(const Picture& p)
{
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = (size_t(y) * size_t(p.width) + size_t(x)) * 3;
            if (IsBackground({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]}, kBackground))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return {0, 0};
    return {double(right - left + 1) / p.width, double(bottom - top + 1) / p.height};
}

// The boxes fill a small part of the region that bounds them (260 x 200 m,
// 20 m high, where they stand within some 150 m): framed by the region,
// they spanned a quarter of the width; framed by what is drawn, as a glTF
// model is framed, more than twice that.
TEST_F(RealTilesTest, TheViewFramesTheContentDrawnNotItsVolume)
{
    Picture picture;
    const ViewerResult r = RenderTile(kRealTiles + "/Batched/BatchedColors/tileset.json", &picture);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::array<double, 2> span = ForegroundSpan(picture);
    EXPECT_GT(std::max(span[0], span[1]), 0.45) << span[0] << " x " << span[1];
}

// An empty point cloud, and a tileset without content: the picture is written
// (the background), and a note says why nothing is in it.
TEST_F(RealTilesTest, ATilesetThatDrawsNothingSaysWhy)
{
    std::string features = R"({"POINTS_LENGTH":0,"POSITION":{"byteOffset":0}})";
    while ((28 + features.size()) % 8 != 0)
        features += ' ';
    WorkFolder().Write("empty.pnts", "pnts" + Bytes32(1) + Bytes32(static_cast<std::uint32_t>(28 + features.size())) +
                                         Bytes32(static_cast<std::uint32_t>(features.size())) + Bytes32(0) +
                                         Bytes32(0) + Bytes32(0) + features);
    const Json box = {{"box", {0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 5}}};
    const Json withContent = {{"asset", {{"version", "1.0"}}},
                              {"geometricError", 10},
                              {"root", {{"boundingVolume", box}, {"geometricError", 0}, {"content", {{"uri", "empty.pnts"}}}}}};
    Json without = withContent;
    without["root"].erase("content");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {WorkFolder().WriteJson("points.json", withContent),
         "the tile in the view holds nothing to draw (no points, no mesh a node shows)"},
        {WorkFolder().WriteJson("bare.json", without), "no tile of the tileset has content"},
        {WorkFolder().Path("empty.pnts"), "the tile holds nothing to draw (no points, no mesh a node shows)"},
    };
    for (const auto& [input, reason] : cases) {
        Picture picture;
        const ViewerResult r = RenderTile(input, &picture);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("vexa-gltf-view: nothing drawn: " + reason + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(ForegroundPixels(picture, kBackground), 0u);
    }
}

// Set VEXA_UPDATE_GOLDEN=1 to write the references anew from this machine.
// As their client shows them: boxes lit by the sun in their colours, the
// instanced boxes each turned its own way, the points closed up into a
// cube of colours, the composite's instances about its batched boxes, the
// two-level tileset's parent with its four children added.
TEST_F(RealTilesTest, TheRealTilesetsMatchTheirReferencePictures)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Batched/BatchedColors", "realtiles-batched-colors.png"},
        {"Batched/BatchedWithBatchTable", "realtiles-batched-with-batch-table.png"},
        {"Instanced/InstancedOrientation", "realtiles-instanced-orientation.png"},
        {"PointCloud/PointCloudRGB", "realtiles-point-cloud-rgb.png"},
        {"Composite/Composite", "realtiles-composite.png"},
        {"Tilesets/Tileset", "realtiles-tileset.png"},
    };
    for (const auto& [folder, reference] : cases) {
        const ViewerResult r = RenderTile(kRealTiles + "/" + folder + "/tileset.json", nullptr, {"-q"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "") << folder;
        ExpectMatchesReference(Work("tile.png"), std::string(VEXA_GOLDEN_DIR) + "/" + reference);
    }
}

} // namespace

#endif
