// glTF 2.0 mesh and material extensions on screen: hardware instances drawn
// where their transforms put them in one call per primitive, quantized
// attributes drawn as their float originals, material variants chosen on
// the command line, and the notes and errors for extensions not applied.
#include "Pictures.h"
#include "TestFiles.h"
#include "TileFixtures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <functional>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kFixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures";
const std::array<int, 3> kBackground{46, 51, 61};

class Gltf2ExtensionsTest : public ViewerTest {
protected:
    // `file` drawn through its own camera at 400 x 300.
    Picture Render(const std::string& file, std::vector<std::string> more = {}, ViewerResult* result = nullptr)
    {
        std::vector<std::string> args = {file, "-o", Work("shot.png"), "--size", "400x300", "--camera", "file"};
        args.insert(args.end(), more.begin(), more.end());
        const ViewerResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (result)
            *result = r;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("shot.png"), picture));
        return picture;
    }
};

// The fixture's camera shows x in [-4, 4] and y in [-3, 3] over 400 x 300.
std::array<int, 2> Pixel(double x, double y)
{
    return {int((x + 4) * 50), int((3 - y) * 50)};
}

bool Near(const std::array<int, 3>& pixel, const std::array<int, 3>& colour, int tolerance = 40)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - colour[c]) > tolerance)
            return false;
    return true;
}

struct Spot {
    const char* what;
    double x, y;
    std::array<int, 3> colour;
};

TEST_F(Gltf2ExtensionsTest, InstancesAreDrawnWhereTheirTransformsPutThemInOneCallPerPrimitive)
{
    ViewerResult result;
    const Picture p = Render(kFixtures + "/gltf2-gpu-instancing.gltf", {}, &result);
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    // Instances at x = -3, -1, 1, 3 (their translations inside the node's
    // half scale), y = 1; each of half size 0.5 but the turned, the halved
    // and the flattened one.
    const Spot spots[] = {
        {"first instance", -3, 1, red},
        {"turned instance, a corner of its diamond", -1, 1.6, red},
        {"turned instance, where the unturned square's corner would be", -0.55, 1.45, kBackground},
        {"half-size instance", 1, 1, red},
        {"beyond the half-size instance", 1.4, 1, kBackground},
        {"flattened instance, along x", 3.4, 1, red},
        {"flattened instance, along y", 3, 1.4, kBackground},
        {"the node's own place, which its instances replace", 0, 1, kBackground},
        {"the mesh without instances", 0, -1.5, blue},
        {"no instance of the other node", -3, -1.5, kBackground},
    };
    for (const Spot& s : spots) {
        const std::array<int, 2> at = Pixel(s.x, s.y);
        const std::array<int, 3> seen = p.At(at[0], at[1]);
        EXPECT_TRUE(Near(seen, s.colour)) << s.what << ": " << seen[0] << "," << seen[1] << "," << seen[2];
    }
    // Four instances and one plain square: two entities, two draw calls.
    EXPECT_NE(result.err.find("(2 entities, 2 sub-meshes, 2 draw calls)"), std::string::npos) << result.err;
}

TEST_F(Gltf2ExtensionsTest, TenThousandInstancesStayOneEntityAndOneDrawCall)
{
    // The fixture's instanced node again with 10,000 instances in a grid of
    // 100 x 100 translations (in the node's half scale: x and y from -4 to 4).
    Json j = Json::parse(Slurp(kFixtures + "/gltf2-gpu-instancing.gltf"));
    constexpr int kSide = 100;
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            for (const float v : {-8.0f + 16.0f * float(column) / (kSide - 1), -10.0f + 16.0f * float(row) / (kSide - 1), 0.0f}) {
                const auto* at = reinterpret_cast<const std::uint8_t*>(&v);
                bytes.insert(bytes.end(), at, at + sizeof v);
            }
    j["buffers"].push_back({{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}});
    j["bufferViews"].push_back({{"buffer", j["buffers"].size() - 1}, {"byteLength", bytes.size()}});
    j["accessors"].push_back({{"bufferView", j["bufferViews"].size() - 1}, {"componentType", 5126},
                              {"count", kSide * kSide}, {"type", "VEC3"}});
    Json& instancing = j["nodes"][0]["extensions"]["EXT_mesh_gpu_instancing"]["attributes"];
    instancing = {{"TRANSLATION", j["accessors"].size() - 1}};
    ScratchFolder folder("instances");
    const std::string file = folder.WriteJson("grid.gltf", j);
    ViewerResult result;
    const Picture p = Render(file, {}, &result);
    EXPECT_NE(result.err.find("(2 entities, 2 sub-meshes, 2 draw calls)"), std::string::npos) << result.err;
    // Squares of half size 0.5 every 0.08: the grid covers its area in red.
    EXPECT_GT(PixelsNear(p, {255, 0, 0}, 40), size_t(400 * 300 / 2)) << "the grid covers the view";
    const ViewerResult listed = Run({file, "--list"});
    EXPECT_NE(listed.out.find("  instanced mesh mesh0@instanced instances 10000\n"), std::string::npos) << listed.out;
}

// A binary glTF 2.0 of `document` alone (its buffers in data URIs).
tiles::Bytes GlbOf(const Json& document)
{
    std::string text = document.dump();
    while (text.size() % 4 != 0)
        text += ' ';
    tiles::Bytes glb(20, 0);
    std::copy_n("glTF", 4, glb.begin());
    Put32(glb, 4, 2);
    Put32(glb, 8, static_cast<std::uint32_t>(20 + text.size()));
    Put32(glb, 12, static_cast<std::uint32_t>(text.size()));
    Put32(glb, 16, 0x4E4F534A); // "JSON"
    glb.insert(glb.end(), text.begin(), text.end());
    return glb;
}

TEST_F(Gltf2ExtensionsTest, InstancesInsideABatchedTileAreDrawnToo)
{
    // The same instances in a tile written after glTF 2.0 cover as much red
    // as in the file seen straight on: every instance, not the first alone.
    const std::string fixture = kFixtures + "/gltf2-gpu-instancing.gltf";
    const size_t inFile = PixelsNear(Render(fixture), {255, 0, 0}, 40);
    ScratchFolder folder("instanced-tile");
    folder.Write("instances.b3dm", BatchedAround(GlbOf(Json::parse(Slurp(fixture)))));
    ViewerResult result;
    const Picture tile = Render(folder.Path("instances.b3dm"), {"--camera", "fit", "--view", "front"}, &result);
    const size_t inTile = PixelsNear(tile, {255, 0, 0}, 40);
    EXPECT_GT(inTile, inFile * 8 / 10) << inTile << " red pixels in the tile, " << inFile << " in the file";
    EXPECT_LT(inTile, inFile * 12 / 10) << inTile << " red pixels in the tile, " << inFile << " in the file";
    EXPECT_NE(result.err.find("(1 tiles, 2 entities, 2 sub-meshes, 2 draw calls"), std::string::npos) << result.err;
}

// An instanced tile of `glb` with an instance at each of `positions`.
tiles::Bytes InstancedAround(const tiles::Bytes& glb, const std::vector<float>& positions)
{
    std::string features = "{\"INSTANCES_LENGTH\":" + std::to_string(positions.size() / 3) +
                           ",\"POSITION\":{\"byteOffset\":0}}";
    while ((32 + features.size()) % 8 != 0)
        features += ' ';
    tiles::Bytes body(reinterpret_cast<const std::uint8_t*>(positions.data()),
                      reinterpret_cast<const std::uint8_t*>(positions.data() + positions.size()));
    body.resize((body.size() + 7) / 8 * 8, 0);
    tiles::Bytes tile(32, 0);
    std::copy_n("i3dm", 4, tile.begin());
    Put32(tile, 4, 1);
    Put32(tile, 12, static_cast<std::uint32_t>(features.size()));
    Put32(tile, 16, static_cast<std::uint32_t>(body.size()));
    Put32(tile, 28, 1); // the glTF embedded
    tile.insert(tile.end(), features.begin(), features.end());
    tile.insert(tile.end(), body.begin(), body.end());
    tile.insert(tile.end(), glb.begin(), glb.end());
    Put32(tile, 8, static_cast<std::uint32_t>(tile.size()));
    return tile;
}

// The separate patches of pixels near `colour` (touching by their sides).
size_t Patches(const Picture& p, const std::array<int, 3>& colour)
{
    std::vector<bool> seen(size_t(p.width) * size_t(p.height), false);
    size_t patches = 0;
    for (int start = 0; start < p.width * p.height; ++start) {
        if (seen[size_t(start)] || !Near(p.At(start % p.width, start / p.width), colour))
            continue;
        ++patches;
        std::vector<int> open{start};
        seen[size_t(start)] = true;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const int x = at % p.width, y = at / p.width;
            for (const std::array<int, 2> d : {std::array<int, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + d[0], ny = y + d[1];
                const int next = ny * p.width + nx;
                if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height || seen[size_t(next)] ||
                    !Near(p.At(nx, ny), colour))
                    continue;
                seen[size_t(next)] = true;
                open.push_back(next);
            }
        }
    }
    return patches;
}

TEST_F(Gltf2ExtensionsTest, AnInstancedTileDrawsEachOfItsInstancesInstances)
{
    // Two tile instances, each of the node's four instances and the plain
    // square: eight red patches and two blue ones, still two draw calls.
    ScratchFolder folder("instanced-tile");
    const Json fixture = Json::parse(Slurp(kFixtures + "/gltf2-gpu-instancing.gltf"));
    folder.Write("instances.i3dm", InstancedAround(GlbOf(fixture), {0, 0, 0, 0, 0, 10}));
    ViewerResult result;
    const Picture tile = Render(folder.Path("instances.i3dm"), {"--camera", "fit", "--view", "front"}, &result);
    EXPECT_EQ(Patches(tile, {255, 0, 0}), 8u);
    EXPECT_EQ(Patches(tile, {0, 0, 255}), 2u);
    EXPECT_NE(result.err.find("(1 tiles, 2 entities, 2 sub-meshes, 2 draw calls"), std::string::npos) << result.err;
}

TEST_F(Gltf2ExtensionsTest, QuantizedAttributesDrawAsTheirFloatOriginals)
{
    // The right square's positions (integers brought back by its node's
    // scale), normals, tangents and texture coordinates are integers; drawn
    // with the left square's float mesh in its place, nothing may change.
    const std::string quantized = kFixtures + "/gltf2-quantized-quads.gltf";
    const Picture picture = Render(quantized);
    Json floats = Json::parse(Slurp(quantized));
    floats["nodes"][1] = {{"name", "quantized"}, {"mesh", 0}, {"translation", {1.2, 0.0, 0.0}}};
    ScratchFolder folder("quantized");
    const Picture original = Render(folder.WriteJson("floats.gltf", floats));
    EXPECT_LT(DifferingShare(picture, original), 0.001);
    for (const std::array<int, 2>& at : {Pixel(-1.4, 0.6), Pixel(1.4, 0.6), Pixel(0.6, -0.6), Pixel(1.8, -0.6)})
        EXPECT_FALSE(Near(picture.At(at[0], at[1]), kBackground, 4)) << at[0] << "," << at[1];
}

TEST_F(Gltf2ExtensionsTest, AVariantShowsItsMaterialsAndAnUnknownOneIsAUsageError)
{
    const std::string file = kFixtures + "/gltf2-material-variants.gltf";
    const struct {
        std::vector<std::string> options;
        std::array<int, 3> colour;
    } shown[] = {{{}, {255, 0, 0}}, {{"--variant", "green"}, {0, 255, 0}}, {{"--variant=blue"}, {0, 0, 255}}};
    for (const auto& c : shown) {
        const Picture p = Render(file, c.options);
        const std::array<int, 3> centre = p.At(200, 150);
        EXPECT_TRUE(Near(centre, c.colour, 8)) << (c.options.empty() ? "no variant" : c.options.back()) << ": "
                                                << centre[0] << "," << centre[1] << "," << centre[2];
    }
    const ViewerResult unknown = Run({file, "-o", Work("shot.png"), "--variant", "purple", "-q"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err,
              "vexa-gltf-view: --variant: the model has no material variant \"purple\" (it has \"green\", \"blue\")\n");
    const ViewerResult listed = Run({file, "--list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\nmaterial variants: \"green\" \"blue\"\n"), std::string::npos) << listed.out;
}

struct ExtensionCase {
    const char* name;
    std::function<Json()> model;
    bool required;
    int exitCode;
    const char* err; // after "vexa-gltf-view: "; FILE stands for the model's path
};

std::string Replaced(std::string text, const std::string& file)
{
    const size_t at = text.find("FILE");
    return at == std::string::npos ? text : text.replace(at, 4, file);
}

// An extension the viewer does not apply: only used, the rest is drawn and
// the extension named once as not shown (silent with -q); required, the
// file is refused in one line naming it.
TEST_F(Gltf2ExtensionsTest, ExtensionsNotAppliedAreNamedOnceOrRefused)
{
    const Json variants = Json::parse(Slurp(kFixtures + "/gltf2-material-variants.gltf"));
    const std::vector<ExtensionCase> cases = {
        {"glTF 1.0, used", [] { return TriangleModel(); }, false, 0,
         "not shown (unsupported): extension EXT_unheard_of"},
        {"glTF 2.0, used", [&] { return variants; }, false, 0, "not shown (unsupported): extension EXT_unheard_of"},
        {"glTF 2.0, required", [&] { return variants; }, true, 2,
         "FILE: requires the glTF extension EXT_unheard_of, which this viewer does not support"},
    };
    ScratchFolder folder("extensions");
    for (const ExtensionCase& c : cases) {
        Json model = c.model();
        model["extensionsUsed"].push_back("EXT_unheard_of");
        if (c.required)
            model["extensionsRequired"].push_back("EXT_unheard_of");
        // Named where a node uses it too: still once.
        model["nodes"].begin()->operator[]("extensions")["EXT_unheard_of"] = Json::object();
        const std::string file = folder.WriteJson("model.gltf", model);
        for (const bool quiet : {false, true}) {
            std::vector<std::string> args = {file, "-o", Work("shot.png"), "--size", "64x48"};
            if (quiet)
                args.push_back("-q");
            const ViewerResult r = Run(args);
            EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
            const std::string line = "vexa-gltf-view: " + Replaced(c.err, file) + "\n";
            if (c.exitCode != 0) {
                EXPECT_EQ(r.err, line) << c.name;
            } else if (quiet) {
                EXPECT_EQ(r.err, "") << c.name;
            } else {
                EXPECT_NE(r.err.find(line), std::string::npos) << c.name << ": " << r.err;
                EXPECT_EQ(r.err.find("EXT_unheard_of", r.err.find(line) + line.size()), std::string::npos)
                    << c.name << ": named twice: " << r.err;
            }
        }
    }
}

} // namespace

#endif
