// --pick answers what the picture shows, pixel for pixel: every pixel of a
// small picture is asked, on a background no model colour comes near, and a
// pixel hits something exactly where the picture is not background. Tiles
// answer with their features: the batched boxes by batch id, the instanced
// boxes by instance, the points by point.
#include "Pictures.h"
#include "ViewerTest.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace viewertest {
namespace {

const std::string kExamples = VEXA_EXAMPLES_DIR;
const std::string kRealTiles = std::string(VEXA_TEST_DATA_DIR) + "/realtiles";

struct PickCase {
    std::string model;
    int width;
    int height;
    std::string layer;    // every hit's layer
    size_t features;      // distinct feature ids among the hits (0: none has one)
};

class PickingTest : public ViewerTest {};

TEST_F(PickingTest, EveryPixelAnswersWhatThePictureShows)
{
    const std::vector<PickCase> cases = {
        {kExamples + "/city.glb", 48, 36, "", 0},
        {kRealTiles + "/Batched/BatchedColors/tileset.json", 96, 72, "batchedColors.b3dm", 10},
        {kRealTiles + "/Instanced/InstancedOrientation/tileset.json", 96, 72, "instancedOrientation.i3dm", 25},
    };
    for (const PickCase& c : cases) {
        std::vector<std::string> args = {c.model, "-o", Work("picked.png"), "--size",
                                         std::to_string(c.width) + "x" + std::to_string(c.height), "-q",
                                         "--background", "1,0,1"};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                args.insert(args.end(), {"--pick", std::to_string(x) + "," + std::to_string(y)});
        const ViewerResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << c.model << ": " << result.err;
        Picture picture;
        ASSERT_TRUE(LoadPng(Work("picked.png"), picture));
        std::istringstream lines(result.out);
        std::string line;
        size_t answered = 0, hits = 0, wrong = 0;
        std::set<long> features;
        std::set<std::string> layers;
        while (std::getline(lines, line)) {
            const nlohmann::json answer = nlohmann::json::parse(line);
            const int x = answer["x"], y = answer["y"];
            const std::array<int, 3> shown = picture.At(x, y);
            const bool background = shown[0] > 240 && shown[1] < 15 && shown[2] > 240;
            ++answered;
            if (answer["hit"].get<bool>() == background)
                ++wrong;
            if (!answer["hit"].get<bool>())
                continue;
            ++hits;
            layers.insert(answer["layer"].get<std::string>());
            if (!answer["feature"].is_null())
                features.insert(answer["feature"].get<long>());
        }
        EXPECT_EQ(answered, size_t(c.width * c.height)) << c.model;
        EXPECT_EQ(wrong, 0u) << c.model;
        EXPECT_GT(hits, 0u) << c.model;
        EXPECT_EQ(features.size(), c.features) << c.model;
        if (!c.layer.empty()) {
            EXPECT_EQ(layers, std::set<std::string>{c.layer}) << c.model;
        }
    }
}

// The city's buildings are named by their nodes on their layers: the
// tower, alone on its layer, answers where it stands in front.
TEST_F(PickingTest, NamesTheNodeAndLayerOfWhatIsHit)
{
    const ViewerResult result =
        Run({kExamples + "/city.glb", "-o", Work("city.png"), "--size", "160x120", "-q", "--hide-layer", "city/city",
             "--pick", "86,30", "--pick", "5,5"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::string tower, corner;
    std::getline(lines, tower);
    std::getline(lines, corner);
    const nlohmann::json t = nlohmann::json::parse(tower);
    EXPECT_EQ(t["hit"], true) << tower;
    EXPECT_EQ(t["layer"], "city/tower") << tower;
    EXPECT_EQ(t["feature"], nullptr) << tower;
    EXPECT_EQ(corner, "{\"x\":5,\"y\":5,\"hit\":false}");
}

TEST_F(PickingTest, PixelsOutsideThePictureAreUsageErrors)
{
    for (const char* pixel : {"160,0", "0,120", "-1,3", "1.5,2", "3"}) {
        const ViewerResult result =
            Run({kExamples + "/city.glb", "-o", Work("city.png"), "--size", "160x120", "--pick", pixel});
        EXPECT_EQ(result.exitCode, 1) << pixel << ": " << result.err;
        EXPECT_NE(result.err.find("--pick"), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace viewertest
