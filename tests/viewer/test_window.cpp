// --window as a user drives it, on a virtual display of the test's own with
// synthetic input (xdotool): a drag turns the view the way the orbit says,
// R brings the first view back, a click answers as --pick does for the same
// pixel and marks the part, H and the number keys take a layer's pixels
// away and back, Escape quits; without a display it refuses in one line.
#include "Pictures.h"
#include "TileFixtures.h"
#include "TileServer.h"
#include "ViewerTest.h"
#include "WindowSession.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace viewertest {
namespace {

const std::string kExamples = VEXA_EXAMPLES_DIR;
const std::string kRealTiles = std::string(VEXA_TEST_DATA_DIR) + "/realtiles";
const std::string kRealFiles = std::string(VEXA_TEST_DATA_DIR) + "/realfiles";
// A safety net only: every session ends on Escape long before.
const std::string kFrameBound = "100000";

// Two unlit boxes side by side on the x axis, red at -2 and blue at +2,
// each a root node of its own (layers pair/red and pair/blue).
Json BoxPair()
{
    std::vector<std::uint8_t> bytes;
    Append(bytes, std::vector<float>{-0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f,
                                     -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, 0.5f, 0.5f});
    Append(bytes, std::vector<std::uint16_t>{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                             3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    const auto unlit = [](double r, double g, double b) {
        return Json{{"pbrMetallicRoughness", {{"baseColorFactor", {r, g, b, 1.0}}}},
                    {"doubleSided", true},
                    {"extensions", {{"KHR_materials_unlit", Json::object()}}}};
    };
    const auto mesh = [](int material) {
        return Json{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", material}}}}};
    };
    return Json{
        {"asset", {{"version", "2.0"}}},
        {"extensionsUsed", {"KHR_materials_unlit"}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0, 1}}}}},
        {"nodes", {{{"name", "red"}, {"mesh", 0}, {"translation", {-2.0, 0.0, 0.0}}},
                   {{"name", "blue"}, {"mesh", 1}, {"translation", {2.0, 0.0, 0.0}}}}},
        {"meshes", {mesh(0), mesh(1)}},
        {"materials", {unlit(1, 0, 0), unlit(0, 0, 1)}},
        {"buffers", {{{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 96}, {"target", 34962}},
                         {{"buffer", 0}, {"byteOffset", 96}, {"byteLength", 72}, {"target", 34963}}}},
        {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 8}, {"type", "VEC3"},
                        {"min", {-0.5, -0.5, -0.5}}, {"max", {0.5, 0.5, 0.5}}},
                       {{"bufferView", 1}, {"componentType", 5123}, {"count", 36}, {"type", "SCALAR"}}}},
    };
}

struct Colours {
    size_t red = 0, blue = 0;
    double redX = 0, blueX = 0; // mean column of each
    double redY = 0, blueY = 0; // mean row of each
};

Colours CountColours(const Picture& p)
{
    Colours c;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::array<int, 3> v = p.At(x, y);
            if (v[0] > 150 && v[1] < 80 && v[2] < 80) {
                ++c.red;
                c.redX += x;
                c.redY += y;
            } else if (v[2] > 150 && v[0] < 80 && v[1] < 80) {
                ++c.blue;
                c.blueX += x;
                c.blueY += y;
            }
        }
    c.redX /= double(std::max<size_t>(c.red, 1));
    c.blueX /= double(std::max<size_t>(c.blue, 1));
    c.redY /= double(std::max<size_t>(c.red, 1));
    c.blueY /= double(std::max<size_t>(c.blue, 1));
    return c;
}

// A pixel drawn again under the selection's orange: redder than before and
// bluer no more.
bool Tinted(const std::array<int, 3>& now, const std::array<int, 3>& before)
{
    return now[0] - now[2] > before[0] - before[2] + 40 && now[2] <= before[2];
}

// The pixels of a picture in the selection's orange.
size_t OrangePixels(const Picture& p)
{
    size_t orange = 0;
    for (size_t at = 0; at < p.rgb.size(); at += 3)
        orange += p.rgb[at] > 150 && p.rgb[at + 1] > 80 && p.rgb[at + 2] < 100 && p.rgb[at] - p.rgb[at + 2] > 90;
    return orange;
}

// The share of pixels of a rectangle that differ between two pictures.
double DifferingIn(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1)
{
    if (a.width != b.width || a.height != b.height)
        return 1.0;
    size_t differing = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const std::array<int, 3> p = a.At(x, y), q = b.At(x, y);
            int worst = 0;
            for (size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(p[c] - q[c]));
            differing += worst > 24 ? 1 : 0;
        }
    return double(differing) / double(std::max<size_t>(all, 1));
}

// Where the camera of a screenshot stood, as the window says when it writes
// it: "wrote NAME (camera at X,Y,Z, looking at X,Y,Z)"; empty when unsaid.
struct ScreenshotCamera {
    std::string position, target;
};

ScreenshotCamera CameraOf(const std::string& err, const std::string& name)
{
    const size_t at = err.find("wrote " + name + " (camera at ");
    const size_t looking = err.find(", looking at ", at);
    const size_t end = err.find(')', looking);
    if (at == std::string::npos || looking == std::string::npos || end == std::string::npos)
        return {};
    const size_t from = at + name.size() + 18;
    return {err.substr(from, looking - from), err.substr(looking + 13, end - looking - 13)};
}

class WindowTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        if (!HasProgram("xdotool") || !HasProgram("Xvfb"))
            GTEST_SKIP() << "xdotool and Xvfb drive the window (tools/install-deps.sh installs them)";
    }

    std::unique_ptr<WindowSession> Open(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--window", "--frames", kFrameBound});
        auto session = std::make_unique<WindowSession>(VEXA_VIEWER_PATH, args, WorkFolder().Root().string());
        EXPECT_TRUE(session->DisplayStarted());
        EXPECT_TRUE(session->WaitForWindow()) << session->Err();
        // Said once the window listens, just before its first frame.
        EXPECT_TRUE(session->WaitForErr("layer keys:")) << session->Err();
        return session;
    }

    // What PNG mode draws of `model` at `size` at the moment the window's
    // last pause named, from the camera the window took `screenshot` from.
    Picture StillAtThePause(const std::string& model, const std::string& size, const std::string& err,
                            const std::string& screenshot)
    {
        Picture still;
        const size_t at = err.rfind("paused at ");
        const ScreenshotCamera camera = CameraOf(err, screenshot);
        if (at == std::string::npos || camera.position.empty()) {
            ADD_FAILURE() << "no pause or no camera for " << screenshot << " in " << err;
            return still;
        }
        const std::string moment = err.substr(at + 10, err.find(' ', at + 10) - at - 10);
        const ViewerResult run = Run({model, "--size", size, "-o", Work("still.png"), "-q", "--time", moment,
                                      "--camera-position", camera.position, "--camera-target", camera.target});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(LoadPng(Work("still.png"), still)) << "at " << moment;
        return still;
    }

    // Presses S and reads the screenshot it writes (the n-th of the run).
    Picture Screenshot(WindowSession& session, const std::string& stem, int n)
    {
        session.Key("s");
        const std::string name = stem + "-" + std::to_string(n) + ".png";
        const std::string path = Work(name);
        Picture picture;
        EXPECT_TRUE(session.WaitForErr("wrote " + name)) << session.Err();
        EXPECT_TRUE(LoadPng(path, picture)) << path;
        return picture;
    }
};

// From the front the red box is left of the blue one. A drag to the right
// by 360 pixels turns the camera a quarter round the boxes' middle (a
// quarter degree a pixel), to their -x side: the red box then stands in
// front of the blue one and hides it; R gives the first picture back, and a
// drag the other way puts the blue box in front.
TEST_F(WindowTest, DragTurnsTheViewAsTheOrbitSays)
{
    const std::string model = WorkFolder().WriteJson("pair.gltf", BoxPair());
    auto session = Open({model, "--size", "400x200", "--view", "front", "--background", "0,0,0"});
    const Picture front = Screenshot(*session, "pair", 1);
    const Colours before = CountColours(front);
    ASSERT_GT(before.red, 200u);
    ASSERT_GT(before.blue, 200u);
    EXPECT_LT(before.redX, before.blueX);

    session->Drag(1, 20, 100, 360, 0);
    const Colours right = CountColours(Screenshot(*session, "pair", 2));
    EXPECT_GT(right.red, before.red) << "the red box comes nearer";
    EXPECT_LT(right.blue, right.red / 50) << "the blue box is behind it";

    session->Key("r");
    const Picture reset = Screenshot(*session, "pair", 3);
    EXPECT_LT(DifferingShare(front, reset), kDifferingShare);

    session->Drag(1, 380, 100, -360, 0);
    const Colours left = CountColours(Screenshot(*session, "pair", 4));
    EXPECT_GT(left.blue, before.blue);
    EXPECT_LT(left.red, left.blue / 50);

    // A right drag pans: what lies at the orbit point's depth follows the
    // pointer pixel for pixel, the boxes' front faces (a little nearer) a
    // little more. The wheel zooms in.
    session->Key("r");
    session->Drag(3, 200, 100, 0, 40);
    const Colours panned = CountColours(Screenshot(*session, "pair", 5));
    EXPECT_NEAR(panned.redY - before.redY, 44, 4);
    EXPECT_NEAR(panned.blueY - before.blueY, 44, 4);
    EXPECT_NEAR(panned.redX, before.redX, 3);
    session->Key("r");
    session->MoveTo(200, 100);
    session->Xdo("click 4 click 4");
    const Colours nearer = CountColours(Screenshot(*session, "pair", 6));
    EXPECT_GT(nearer.red, before.red * 5 / 4);
    EXPECT_GT(nearer.blue, before.blue * 5 / 4);

    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// After a turn the window shows what PNG mode shows from the camera the
// screenshot names, points and lit faces alike: the uniforms the viewer
// computes from the view (a light bound to a node) follow the camera as the
// engine's own matrices do.
TEST_F(WindowTest, AfterATurnItShowsThePictureOfItsCamera)
{
    for (const std::string& model : {kExamples + "/point-cloud.gltf", kExamples + "/fixtures/node-light.gltf"}) {
        const std::string stem = std::filesystem::path(model).stem().string();
        auto session = Open({model, "--size", "200x150"});
        session->Drag(1, 20, 70, 120, -30);
        const Picture turned = Screenshot(*session, stem, 1);
        session->Key("Escape");
        ASSERT_EQ(session->Finish(), 0) << session->Err();
        const ScreenshotCamera camera = CameraOf(session->Err(), stem + "-1.png");
        ASSERT_FALSE(camera.position.empty()) << session->Err();
        const std::string& position = camera.position;
        const ViewerResult still = Run({model, "--size", "200x150", "-o", Work("still.png"), "-q",
                                        "--camera-position", position, "--camera-target", camera.target});
        ASSERT_EQ(still.exitCode, 0) << still.err;
        Picture expected;
        ASSERT_TRUE(LoadPng(Work("still.png"), expected));
        EXPECT_LT(DifferingShare(turned, expected), kDifferingShare) << model << " from " << position;
    }
}

// Space plays the animations on from the moment shown: the box moves while
// they play and stays while they pause, where PNG mode shows it at the
// moment the pause names.
TEST_F(WindowTest, SpacePlaysAndPausesTheAnimations)
{
    const std::string model = kRealFiles + "/BoxAnimated/BoxAnimated.gltf";
    auto session = Open({model, "--size", "200x150", "--time", "0"});
    const Picture first = Screenshot(*session, "BoxAnimated", 1);
    session->Key("space");
    ASSERT_TRUE(session->WaitForErr("playing at 0.000 s")) << session->Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    session->Key("space");
    ASSERT_TRUE(session->WaitForErr("paused at ")) << session->Err();
    const Picture paused = Screenshot(*session, "BoxAnimated", 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(DifferingShare(Screenshot(*session, "BoxAnimated", 3), paused), kDifferingShare);
    EXPECT_GT(DifferingShare(first, paused), 0.01);
    session->Key("Escape");
    ASSERT_EQ(session->Finish(), 0) << session->Err();

    EXPECT_LT(DifferingShare(paused, StillAtThePause(model, "200x150", session->Err(), "BoxAnimated-2.png")),
              kDifferingShare);
}

// A resized window draws at its new shape, as PNG mode draws at that size
// from the screenshot's camera, and the uniforms the viewer computes that
// hang on the projection follow it: the fixture's box is placed by a
// model-view-projection bound to its node (which the engine has no
// constant for) and stays green only while that agrees with the engine's
// own projection.
TEST_F(WindowTest, AfterAResizeTheProjectionsUniformsFollow)
{
    Json fixture = Json::parse(Slurp(kExamples + "/fixtures/every-semantic.gltf"));
    fixture["nodes"]["group"]["children"] = {"left"};
    for (auto& technique : fixture["techniques"])
        technique["parameters"]["modelViewProjection"]["node"] = "left";
    const std::string model = WorkFolder().WriteJson("bound.gltf", fixture);
    auto session = Open({model, "--size", "200x150"});
    session->Resize(320, 120);
    const Picture wide = Screenshot(*session, "bound", 1);
    session->Key("Escape");
    ASSERT_EQ(session->Finish(), 0) << session->Err();
    ASSERT_EQ(wide.width, 320);
    ASSERT_EQ(wide.height, 120);
    size_t red = 0;
    for (size_t p = 0; p < wide.rgb.size(); p += 3)
        red += wide.rgb[p] > 100 && wide.rgb[p] > 2 * wide.rgb[p + 1] ? 1 : 0;
    EXPECT_EQ(red, 0u);

    const ScreenshotCamera camera = CameraOf(session->Err(), "bound-1.png");
    ASSERT_FALSE(camera.position.empty()) << session->Err();
    const ViewerResult still = Run({model, "--size", "320x120", "-o", Work("still.png"), "-q", "--camera-position",
                                    camera.position, "--camera-target", camera.target});
    ASSERT_EQ(still.exitCode, 0) << still.err;
    Picture expected;
    ASSERT_TRUE(LoadPng(Work("still.png"), expected));
    EXPECT_LT(DifferingShare(wide, expected), kDifferingShare);
}

// What a click prints is what --pick answers for that pixel of the same
// view; the tower then hides with H and comes back and goes with its number
// key.
TEST_F(WindowTest, ClickSelectsAndKeysSwitchItsLayer)
{
    const std::vector<std::string> view = {kExamples + "/city.glb", "--size", "160x120", "--hide-layer", "city/city"};
    std::vector<std::string> png = view;
    png.insert(png.end(), {"-o", Work("still.png"), "-q", "--pick", "86,30", "--pick", "5,5"});
    const ViewerResult still = Run(png);
    ASSERT_EQ(still.exitCode, 0) << still.err;
    std::istringstream answers(still.out);
    std::string tower, corner;
    std::getline(answers, tower);
    std::getline(answers, corner);
    ASSERT_NE(tower.find("\"layer\":\"city/tower\""), std::string::npos) << tower;

    auto session = Open(view);
    const std::string keys = session->Err();
    const size_t named = keys.find(" city/tower");
    ASSERT_NE(named, std::string::npos) << keys;
    const std::string towerKey(1, keys[named - 1]);

    session->Click(5, 5);
    ASSERT_TRUE(session->WaitForOut(corner)) << session->Out();
    session->Click(86, 30);
    ASSERT_TRUE(session->WaitForOut(tower)) << session->Out();
    const std::array<int, 3> background = {46, 51, 61};
    const std::string titled = session->WaitForTitle("selected city/tower");
    EXPECT_NE(titled.find("selected city/tower"), std::string::npos) << titled;
    const Picture selected = Screenshot(*session, "city", 1);
    EXPECT_FALSE(IsBackground(selected.At(86, 30), background));
    // Tinted orange where it was drawn plain.
    Picture plain;
    ASSERT_TRUE(LoadPng(Work("still.png"), plain));
    EXPECT_TRUE(Tinted(selected.At(86, 30), plain.At(86, 30)));

    // F brings the selected tower near, R puts the first view back.
    session->Key("f");
    EXPECT_GT(ForegroundPixels(Screenshot(*session, "city", 2), background),
              3 * ForegroundPixels(selected, background) / 2);
    session->Key("r");
    EXPECT_LT(DifferingShare(Screenshot(*session, "city", 3), selected), kDifferingShare);

    session->Key("h");
    EXPECT_TRUE(IsBackground(Screenshot(*session, "city", 4).At(86, 30), background));
    session->Key(towerKey);
    EXPECT_FALSE(IsBackground(Screenshot(*session, "city", 5).At(86, 30), background));
    session->Key(towerKey);
    EXPECT_TRUE(IsBackground(Screenshot(*session, "city", 6).At(86, 30), background));

    // The title tells what is shown and how fast.
    const std::string title = session->WaitForTitle("ms a frame");
    EXPECT_NE(title.find(" entities - "), std::string::npos) << title;
    EXPECT_NE(title.find("ms a frame"), std::string::npos) << title;

    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// A tile's feature is picked by clicking it: its batch id comes with it,
// as --pick gives it for the pixel.
TEST_F(WindowTest, ClickOnATilePrintsItsFeature)
{
    const std::vector<std::string> view = {kRealTiles + "/Batched/BatchedColors/tileset.json", "--size", "96x72"};
    std::vector<std::string> png = view;
    png.insert(png.end(), {"-o", Work("tiles.png"), "-q"});
    for (int y = 4; y < 72; y += 8)
        for (int x = 4; x < 96; x += 8)
            png.insert(png.end(), {"--pick", std::to_string(x) + "," + std::to_string(y)});
    const ViewerResult still = Run(png);
    ASSERT_EQ(still.exitCode, 0) << still.err;
    std::istringstream answers(still.out);
    std::string answer;
    nlohmann::json feature;
    while (std::getline(answers, answer)) {
        feature = nlohmann::json::parse(answer);
        if (feature["hit"] == true && !feature["feature"].is_null())
            break;
    }
    ASSERT_FALSE(feature["feature"].is_null()) << still.out;

    auto session = Open(view);
    const std::string title = session->WaitForTitle("ms a frame");
    EXPECT_NE(title.find("1 tiles, "), std::string::npos) << title;
    session->Click(feature["x"], feature["y"]);
    EXPECT_TRUE(session->WaitForOut(answer)) << session->Out() << " instead of " << answer;
    const std::string words = "feature " + std::to_string(feature["feature"].get<long>());
    EXPECT_NE(session->WaitForTitle(words).find(words), std::string::npos);
    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// Over the scene the window shows its figures in the lower left corner
// and, once a feature is clicked, what it is in the upper right: node,
// layer, batch id and its row of the batch table, which the printed line
// carries as --pick prints it. The feature alone is tinted, and F frames
// it. The screenshots are the scene's alone.
TEST_F(WindowTest, PanelsShowTheFiguresAndTheSelectedFeature)
{
    const std::vector<std::string> view = {kRealTiles + "/Batched/BatchedColors/tileset.json", "--size", "480x360"};
    std::vector<std::string> png = view;
    png.insert(png.end(), {"-o", Work("tiles.png"), "-q", "--pick", "255,165"});
    const ViewerResult still = Run(png);
    ASSERT_EQ(still.exitCode, 0) << still.err;
    const std::string answer = still.out.substr(0, still.out.find('\n'));
    const nlohmann::json picked = nlohmann::json::parse(answer);
    ASSERT_TRUE(picked["properties"].is_object()) << answer;
    EXPECT_EQ(picked["properties"]["id"], picked["feature"]) << answer;
    EXPECT_TRUE(picked["properties"].contains("Height")) << answer;

    auto session = Open(view);
    session->WaitForTitle("ms a frame");
    const Picture scene = Screenshot(*session, "tileset", 1);
    const Picture shown = session->Grab();
    ASSERT_EQ(shown.width, 480);
    EXPECT_GT(DifferingIn(shown, scene, 0, 270, 160, 360), 0.2) << "the figures' corner";
    EXPECT_LT(DifferingIn(shown, scene, 320, 0, 480, 90), 0.01) << "nothing selected";

    session->Click(255, 165);
    ASSERT_TRUE(session->WaitForOut(answer)) << session->Out() << " instead of " << answer;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const Picture selected = session->Grab();
    const Picture tinted = Screenshot(*session, "tileset", 2);
    EXPECT_GT(DifferingIn(selected, tinted, 320, 0, 480, 90), 0.2) << "the selection's corner";
    // The feature alone is tinted, not the other features of its tile.
    EXPECT_TRUE(Tinted(tinted.At(255, 165), scene.At(255, 165)));
    EXPECT_EQ(tinted.At(105, 195), scene.At(105, 195));
    // F brings the feature near, R takes it back.
    session->Key("f");
    EXPECT_GT(OrangePixels(Screenshot(*session, "tileset", 3)), 20 * OrangePixels(tinted));
    session->Key("r");

    session->Click(5, 5);
    ASSERT_TRUE(session->WaitForOut("{\"x\":5,\"y\":5,\"hit\":false}")) << session->Out();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(DifferingIn(session->Grab(), Screenshot(*session, "tileset", 4), 320, 0, 480, 90), 0.01)
        << "the selection's panel goes with it";
    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// The hit with a feature that lies furthest from the middle of a `width` x
// `height` picture, among --pick's answers for a grid of its pixels.
nlohmann::ordered_json OutermostFeature(const std::string& answers, int width, int height)
{
    std::istringstream lines(answers);
    std::string line;
    nlohmann::ordered_json outermost;
    double furthest = -1;
    while (std::getline(lines, line)) {
        const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(line);
        if (answer["hit"] != true || answer["feature"].is_null())
            continue;
        const double dx = answer["x"].get<double>() - width / 2.0, dy = answer["y"].get<double>() - height / 2.0;
        if (dx * dx + dy * dy > furthest) {
            furthest = dx * dx + dy * dy;
            outermost = answer;
        }
    }
    return outermost;
}

// One instance of an instanced tile, or one point of a cloud, is tinted
// where it is clicked, and F frames that instance or point, not the whole
// tile: afterwards the
// picture's middle pixel picks the same feature, where before it lay at
// the picture's edge.
TEST_F(WindowTest, FFramesTheInstanceOrPointClicked)
{
    for (const std::string& tileset : {kRealTiles + "/Instanced/InstancedOrientation/tileset.json",
                                      kRealTiles + "/PointCloud/PointCloudRGB/tileset.json"}) {
        const int width = 160, height = 120;
        const std::vector<std::string> view = {tileset, "--size", "160x120"};
        std::vector<std::string> png = view;
        png.insert(png.end(), {"-o", Work("tiles.png"), "-q"});
        for (int y = 6; y < height; y += 12)
            for (int x = 6; x < width; x += 12)
                png.insert(png.end(), {"--pick", std::to_string(x) + "," + std::to_string(y)});
        const ViewerResult still = Run(png);
        ASSERT_EQ(still.exitCode, 0) << still.err;
        const nlohmann::ordered_json outer = OutermostFeature(still.out, width, height);
        ASSERT_FALSE(outer.is_null()) << still.out;

        auto session = Open(view);
        session->Click(outer["x"], outer["y"]);
        ASSERT_TRUE(session->WaitForOut(outer.dump())) << session->Out() << " instead of " << outer.dump();
        const Picture before = Screenshot(*session, "tileset", 1);
        Picture plain;
        ASSERT_TRUE(LoadPng(Work("tiles.png"), plain));
        const int x = outer["x"], y = outer["y"];
        EXPECT_TRUE(Tinted(before.At(x, y), plain.At(x, y))) << tileset << ": the instance or point is tinted";
        session->Key("f");
        const Picture framed = Screenshot(*session, "tileset", 2);
        EXPECT_GT(DifferingShare(before, framed), 0.05) << tileset;
        session->Click(width / 2, height / 2);
        const std::string middle = "{\"x\":" + std::to_string(width / 2) + ",\"y\":" + std::to_string(height / 2) + ",";
        ASSERT_TRUE(session->WaitForOut(middle)) << session->Out();
        const std::string out = session->Out();
        const nlohmann::ordered_json centred = nlohmann::ordered_json::parse(out.substr(out.find(middle), out.find('\n', out.find(middle)) - out.find(middle)));
        EXPECT_EQ(centred["feature"], outer["feature"]) << tileset << ": " << centred.dump();
        session->Key("Escape");
        EXPECT_EQ(session->Finish(), 0) << session->Err();
    }
}

// The fixture's one box drawn by a technique whose fragment shader checks
// the library's window constant NDCWINDOW against gl_FragCoord: green
// where it maps the fragment's position to its pixel, red where it does
// not (a value left from another window size, or none).
Json WindowConstantBox()
{
    Json fixture = Json::parse(Slurp(kExamples + "/fixtures/every-semantic.gltf"));
    fixture["nodes"]["group"]["children"] = {"left"};
    fixture["techniques"] = {{"windowed",
                              {{"program", "windowedProgram"},
                               {"parameters",
                                {{"position", {{"type", 35665}, {"semantic", "POSITION"}}},
                                 {"mvp", {{"type", 35676}, {"semantic", "MODELVIEWPROJECTION"}}},
                                 {"ndcWindow", {{"type", 35676}, {"semantic", "NDCWINDOW"}}}}},
                               {"attributes", {{"a_position", "position"}}},
                               {"uniforms", {{"u_mvp", "mvp"}, {"u_ndcWindow", "ndcWindow"}}},
                               {"states", {{"enable", {2929}}}}}}};
    fixture["programs"] = {{"windowedProgram",
                            {{"attributes", {"a_position"}}, {"vertexShader", "windowedVS"}, {"fragmentShader", "windowedFS"}}}};
    fixture["shaders"] = {
        {"windowedVS",
         {{"type", 35633},
          {"uri", TextUri("precision highp float;\nattribute vec3 a_position;\nuniform mat4 u_mvp;\nvarying vec4 v_clip;\n"
                          "void main()\n{\n    v_clip = u_mvp * vec4(a_position, 1.0);\n    gl_Position = v_clip;\n}\n")}}},
        {"windowedFS",
         {{"type", 35632},
          {"uri", TextUri("precision highp float;\nuniform mat4 u_ndcWindow;\nvarying vec4 v_clip;\nvoid main()\n{\n"
                          "    vec4 at = u_ndcWindow * vec4(v_clip.xyz / v_clip.w, 1.0);\n"
                          "    bool right = length(at.xy - gl_FragCoord.xy) < 2.0;\n"
                          "    gl_FragColor = right ? vec4(0.0, 1.0, 0.0, 1.0) : vec4(1.0, 0.0, 0.0, 1.0);\n}\n")}}}};
    fixture["materials"] = {{"checked", {{"technique", "windowed"}}}};
    return fixture;
}

// Pixels red rather than green (tinted orange or not).
size_t RedPixels(const Picture& p)
{
    size_t red = 0;
    for (size_t at = 0; at < p.rgb.size(); at += 3)
        red += p.rgb[at] > 100 && p.rgb[at] > 2 * p.rgb[at + 1] ? 1 : 0;
    return red;
}

size_t GreenPixels(const Picture& p)
{
    size_t green = 0;
    for (size_t at = 0; at < p.rgb.size(); at += 3)
        green += p.rgb[at + 1] > 150 && p.rgb[at + 1] > p.rgb[at] ? 1 : 0;
    return green;
}

// The window constants the library writes for each draw reach a selected
// object too, whose materials the selection swapped for tinted copies: after
// a resize the selected box still maps its fragments to their pixels, as
// it does unselected.
TEST_F(WindowTest, ASelectedObjectKeepsTheWindowConstants)
{
    const std::string model = WorkFolder().WriteJson("windowed.gltf", WindowConstantBox());
    auto session = Open({model, "--size", "200x150"});
    session->Resize(240, 150);
    const Picture plain = Screenshot(*session, "windowed", 1);
    ASSERT_GT(GreenPixels(plain), 500u);
    EXPECT_EQ(RedPixels(plain), 0u);
    session->Click(120, 75);
    ASSERT_TRUE(session->WaitForOut("\"hit\":true")) << session->Out();
    session->Resize(320, 120);
    const Picture selected = Screenshot(*session, "windowed", 2);
    session->Key("Escape");
    ASSERT_EQ(session->Finish(), 0) << session->Err();
    EXPECT_GT(GreenPixels(selected), 500u);
    EXPECT_EQ(RedPixels(selected), 0u);
}

// Tiles stream as the view moves: the tileset from a real local server
// opens on its root tile alone, which covers too few pixels to refine at
// this size; zoomed in, its four children come from the server too, as the
// scene's Update selects them frame after frame.
TEST_F(WindowTest, TilesStreamInAsTheViewZooms)
{
    vexatest::TileServer server(kRealTiles + "/Tilesets/Tileset");
    auto session = Open({server.Url("tileset.json"), "--size", "48x36", "--max-sse", "40"});
    const std::string first = session->WaitForTitle("ms a frame");
    EXPECT_NE(first.find(" - 1 tiles, "), std::string::npos) << first;
    session->MoveTo(24, 18);
    session->Xdo("click 4 click 4 click 4 click 4 click 4 click 4 click 4");
    const std::string zoomed = session->WaitForTitle(" - 5 tiles, ");
    EXPECT_NE(zoomed.find(" - 5 tiles, "), std::string::npos) << zoomed;
    const std::string asked = server.Requests();
    for (const char* tile : {"ll.b3dm", "lr.b3dm", "ur.b3dm", "ul.b3dm"})
        EXPECT_NE(asked.find(tile), std::string::npos) << tile << " in " << asked;
    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// A style naming a tile that is not drawn is refused by the window as PNG
// mode refuses it, with the same line and exit code: a tileset's tile not
// selected for the opening view, or another tile than the single one.
TEST_F(WindowTest, AStyleOfATileNotDrawnIsRefusedAsAPictureRefusesIt)
{
    for (const std::string& input : {kExamples + "/tileset/tileset.json", kExamples + "/tileset/city.b3dm"}) {
        const std::vector<std::string> styled = {input, "--size", "48x36", "--feature-color", "nowhere.b3dm:1=1,0,0"};
        std::vector<std::string> png = styled;
        png.insert(png.end(), {"-o", Work("styled.png")});
        const ViewerResult picture = Run(png);
        ASSERT_NE(picture.exitCode, 0) << input;
        std::vector<std::string> window = styled;
        window.insert(window.end(), {"--window", "--frames", "30"});
        WindowSession session(VEXA_VIEWER_PATH, window, WorkFolder().Root().string());
        ASSERT_TRUE(session.DisplayStarted());
        EXPECT_EQ(session.Finish(), picture.exitCode) << input << ": " << session.Err();
        // Only the viewer's own line: under the leak checker the window's
        // process adds its report of suppressed leaks after it.
        const std::string line = session.Err().substr(0, session.Err().find('\n') + 1);
        EXPECT_EQ(line, picture.err) << input;
    }
}

// While a tileset's first tiles are slow to come the window is drawn and
// answers: closed, or Escape pressed, during that wait, the run ends at
// once and cleanly, long before the tiles would have come.
TEST_F(WindowTest, ClosedWhileTheFirstTilesComeTheRunEndsAtOnce)
{
    using Clock = std::chrono::steady_clock;
    for (const bool byKey : {false, true}) {
        vexatest::TileServer server(kRealTiles + "/Tilesets/Tileset", {"--slow", "8", "--slow-only", ".b3dm"});
        WindowSession session(VEXA_VIEWER_PATH, {server.Url("tileset.json"), "--window", "--size", "48x36"},
                              WorkFolder().Root().string());
        ASSERT_TRUE(session.DisplayStarted());
        ASSERT_TRUE(session.WaitForWindow()) << session.Err();
        const Clock::time_point asked = Clock::now() + std::chrono::seconds(5);
        while (server.Requests().find(".b3dm") == std::string::npos && Clock::now() < asked)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_NE(server.Requests().find(".b3dm"), std::string::npos) << server.Requests();
        const Clock::time_point closed = Clock::now();
        if (byKey)
            session.Key("Escape");
        else
            ASSERT_TRUE(session.Close());
        EXPECT_EQ(session.Finish(), 0) << session.Err();
        EXPECT_LT(Clock::now() - closed, std::chrono::seconds(4)) << (byKey ? "Escape" : "closed");
    }
}

// Playback lasts as long as the content shown: a tileset opens on its still
// root tile, with nothing to play; once its child with animations streams
// in as the wheel zooms (added to the root), space plays them.
TEST_F(WindowTest, PlaybackFollowsTheAnimationsOfTheTilesShown)
{
    const std::string box = kRealFiles + "/BoxAnimated/";
    for (const char* file : {"BoxAnimated.bin", "BoxAnimated0FS.glsl", "BoxAnimated0VS.glsl"})
        WorkFolder().Write(file, Slurp(box + file));
    Json animated = Json::parse(Slurp(box + "BoxAnimated.gltf"));
    Json still = animated;
    still.erase("animations");
    WorkFolder().Write("still.b3dm", BatchedAround(BinaryContainer(still.dump(), {})));
    WorkFolder().Write("animated.b3dm", BatchedAround(BinaryContainer(animated.dump(), {})));
    const Json sphere = {{"sphere", {0, 0, 0, 1}}};
    const Json child = {{"boundingVolume", sphere}, {"geometricError", 0}, {"content", {{"uri", "animated.b3dm"}}}};
    const std::string tileset = WorkFolder().WriteJson(
        "tileset.json", {{"asset", {{"version", "1.0"}}},
                         {"geometricError", 100},
                         {"root", {{"boundingVolume", sphere}, {"geometricError", 0.1}, {"refine", "ADD"},
                                   {"content", {{"uri", "still.b3dm"}}}, {"children", {child}}}}});
    auto session = Open({tileset, "--size", "48x36", "--max-sse", "40"});
    const std::string first = session->WaitForTitle("ms a frame");
    ASSERT_NE(first.find(" - 1 tiles, "), std::string::npos) << first;
    session->Key("space");
    EXPECT_TRUE(session->WaitForErr("nothing to play")) << session->Err();
    session->MoveTo(24, 18);
    session->Xdo("click 4 click 4 click 4 click 4 click 4 click 4 click 4");
    const std::string zoomed = session->WaitForTitle(" - 2 tiles, ");
    ASSERT_NE(zoomed.find(" - 2 tiles, "), std::string::npos) << zoomed;
    session->Key("space");
    EXPECT_TRUE(session->WaitForErr("playing at")) << session->Err();
    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// A selected tile the scene unloads takes the selection with it: zoomed out
// past its children, the tileset's root replaces them, and with no budget
// to keep them the children go at once, the clicked one too; the window
// goes on drawing.
TEST_F(WindowTest, TheSelectionGoesWithAnUnloadedTile)
{
    auto session = Open({kExamples + "/tileset/tileset.json", "--size", "96x72", "--memory-budget", "1"});
    session->Click(48, 36);
    ASSERT_TRUE(session->WaitForOut("\"hit\":true")) << session->Out();
    const std::string selected = session->WaitForTitle("selected ");
    ASSERT_NE(selected.find("selected "), std::string::npos) << selected;
    session->MoveTo(48, 36);
    std::string zoomOut;
    for (int click = 0; click < 30; ++click)
        zoomOut += " click 5";
    session->Xdo(zoomOut.substr(1));
    const std::string after = session->WaitForTitleWithout("selected ");
    EXPECT_EQ(after.find("selected "), std::string::npos) << after;
    EXPECT_NE(after.find(" - 1 tiles, "), std::string::npos) << after;
    Screenshot(*session, "tileset", 1);
    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// A layer hidden stays hidden while the morphing quad on it is built anew
// at every moment that plays, and its number key shows it again.
TEST_F(WindowTest, AHiddenLayerStaysHiddenWhileMorphWeightsPlay)
{
    auto session = Open({kExamples + "/fixtures/gltf2-morph-quad.gltf", "--size", "160x120", "--time", "0"});
    ASSERT_GT(GreenPixels(Screenshot(*session, "gltf2-morph-quad", 1)), 500u);
    session->Key("1");
    EXPECT_EQ(GreenPixels(Screenshot(*session, "gltf2-morph-quad", 2)), 0u);
    session->Key("space");
    ASSERT_TRUE(session->WaitForErr("playing at 0.000 s")) << session->Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(GreenPixels(Screenshot(*session, "gltf2-morph-quad", 3)), 0u) << "shown again by a new build";
    session->Key("1");
    EXPECT_GT(GreenPixels(Screenshot(*session, "gltf2-morph-quad", 4)), 500u);
    session->Key("Escape");
    EXPECT_EQ(session->Finish(), 0) << session->Err();
}

// Left alone, the window closes after its frames and tells their times.
TEST_F(WindowTest, ClosesAfterItsFramesWithTheirTimes)
{
    WindowSession session(VEXA_VIEWER_PATH,
                          {kExamples + "/city.glb", "--window", "--frames", "5", "--timings", "--size", "64x48"},
                          WorkFolder().Root().string());
    ASSERT_TRUE(session.DisplayStarted());
    EXPECT_EQ(session.Finish(), 0) << session.Err();
    EXPECT_NE(session.Err().find("window: 5 frames"), std::string::npos) << session.Err();
    EXPECT_FALSE(std::filesystem::exists(Work("city.png")));
}

// Pixels drawn again under the selection's orange where the scene has no
// red of its own (the morph fixture is green on grey).
size_t RedderPixels(const Picture& p)
{
    size_t tinted = 0;
    for (size_t at = 0; at < p.rgb.size(); at += 3)
        tinted += p.rgb[at] > 110 ? 1 : 0;
    return tinted;
}

// Morph weights play as the node animations do: the quad, lifted by its
// weight, grows while playing and shows what PNG mode shows at the moment
// the pause names. The quad selected before stays selected and tinted
// while it is built anew for each moment.
TEST_F(WindowTest, MorphWeightsPlayAndTheSelectionStays)
{
    const std::string model = kExamples + "/fixtures/gltf2-morph-quad.gltf";
    auto session = Open({model, "--size", "160x120", "--time", "0"});
    session->Click(80, 90);
    ASSERT_TRUE(session->WaitForOut("\"node\":\"gltf2-morph-quad/quad\"")) << session->Out();
    const Picture first = Screenshot(*session, "gltf2-morph-quad", 1);
    const size_t tintedFirst = RedderPixels(first);
    ASSERT_GT(tintedFirst, 200u);
    session->Key("space");
    ASSERT_TRUE(session->WaitForErr("playing at 0.000 s")) << session->Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    session->Key("space");
    ASSERT_TRUE(session->WaitForErr("paused at ")) << session->Err();
    const Picture paused = Screenshot(*session, "gltf2-morph-quad", 2);
    EXPECT_GT(DifferingShare(first, paused), 0.01) << "the quad grew";
    EXPECT_GT(RedderPixels(paused), tintedFirst / 2) << "still tinted";
    EXPECT_NE(session->WaitForTitle("selected gltf2-morph-quad/quad").find("selected"), std::string::npos);
    session->Click(2, 2);
    ASSERT_TRUE(session->WaitForOut("{\"x\":2,\"y\":2,\"hit\":false}")) << session->Out();
    const Picture plain = Screenshot(*session, "gltf2-morph-quad", 3);
    session->Key("Escape");
    ASSERT_EQ(session->Finish(), 0) << session->Err();
    EXPECT_EQ(session->Err().find("morph weights stay"), std::string::npos) << session->Err();

    EXPECT_LT(DifferingShare(plain, StillAtThePause(model, "160x120", session->Err(), "gltf2-morph-quad-3.png")),
              kDifferingShare);
}

// Without a display of the user's the window is refused in one line, exit
// 3, and no private display is started for it.
TEST_F(WindowTest, WithoutADisplayItSaysSoInOneLine)
{
    for (const char* environment : {"-u DISPLAY", "DISPLAY=:4095"}) {
        const ViewerResult result = RunWith(environment, {kExamples + "/city.glb", "--window"});
        EXPECT_EQ(result.exitCode, 3) << environment << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find("--window"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("Xvfb"), std::string::npos) << result.err;
    }
}

TEST_F(WindowTest, FramesGoWithTheWindowOnly)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{kExamples + "/city.glb", "--frames", "3"},
          std::vector<std::string>{kExamples + "/city.glb", "--window", "--frames", "0"},
          std::vector<std::string>{kExamples + "/city.glb", "--window", "--pick", "1,1"}}) {
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 1) << result.err;
    }
}

} // namespace
} // namespace viewertest
