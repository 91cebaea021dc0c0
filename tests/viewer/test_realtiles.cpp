// Real tiles of the glTF 1.0 era, as their producers wrote them for one
// client (tests/data/realtiles, with their source and licence): their
// shaders' use of that client's built-ins, and what a shader that does not
// compile, or names a built-in the host lacks, tells the user.
#include "Pictures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kRealTiles = std::string(VEXA_TEST_DATA_DIR) + "/realtiles";
const std::string kBatchedColors = kRealTiles + "/Batched/BatchedColors/batchedColors.b3dm";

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

class RealTilesTest : public ViewerTest {
protected:
    ViewerResult RenderTile(const std::string& path, Picture* picture = nullptr)
    {
        const ViewerResult r = Run({path, "-o", Work("tile.png"), "--size", "320x240", "-q"});
        if (picture && r.exitCode == 0) {
            EXPECT_TRUE(LoadPng(Work("tile.png"), *picture));
        }
        return r;
    }
};

// The fragment shader lights by the client's czm_sunDirectionEC, declared
// by the host as the direction towards the light "SunLight" in eye space:
// the red box (diffuse 1, 0, 0; ambient 0.2 of 0.2) shows a sunlit face far
// brighter than its ambient floor, and faces turned from the sun darker.
TEST_F(RealTilesTest, TheSunOfTheProducersClientLightsTheBoxes)
{
    Picture picture;
    const ViewerResult r = RenderTile(kBatchedColors, &picture);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    size_t sunlit = 0, shaded = 0;
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        const int red = picture.rgb[i], green = picture.rgb[i + 1], blue = picture.rgb[i + 2];
        if (green > 20 || blue > 20)
            continue;
        sunlit += red > 180 ? 1 : 0;
        shaded += red > 20 && red < 120 ? 1 : 0;
    }
    EXPECT_GT(sunlit, 40u);
    EXPECT_GT(shaded, 5u);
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
    };
    for (const BadShader& c : cases) {
        const std::string path = WorkFolder().Write("bad.b3dm", Replaced(Slurped(kBatchedColors), c.from, c.to));
        const ViewerResult r = RenderTile(path);
        EXPECT_EQ(r.exitCode, 2) << c.to;
        const std::string expected = "vexa-gltf-view: bad.b3dm: " + std::string(c.message);
        EXPECT_EQ(r.err.substr(0, expected.size()), expected) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// A name of the client's that the shader declares itself is its own.
TEST_F(RealTilesTest, AClientNameTheShaderDeclaresItselfIsLeftToIt)
{
    const std::string path =
        WorkFolder().Write("own.b3dm", Replaced(Slurped(kBatchedColors), "uniform float u_shininess;\nuniform float u_transparency;",
                                                "float u_transparency=1.;vec3 czm_sunDirectionEC=vec3(1);"));
    const ViewerResult r = RenderTile(path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

} // namespace

#endif
