// The viewer program end to end: every bundled example rendered and
// compared with its committed reference picture, the display options on
// screen, a large model, and each kind of bad input with its one-line error
// and exit code.
#include "Pictures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

// Runs the viewer program with command lines built here and judges it from outside, by exit code,
// standard output, standard error and the picture it writes. The tests take Run, RunWith and Work
// from the ViewerTest fixture: arguments go in, a ViewerResult comes back, and LoadPng reads the
// picture from the scratch folder. GoldenCases and the BadCase table are plain data walked by one
// loop each, so a new example or a new kind of bad input is a new row. Where a loop writes the
// same file name again, the exit code is checked, or the old file removed, before the picture
// counts as proof. The whole file compiles to nothing unless VEXA_VIEWER_PATH is defined.
const std::string kExamples = VEXA_EXAMPLES_DIR;
const std::string kGolden = VEXA_GOLDEN_DIR;

// One picture to check: a model drawn with its extra options. Several rows may share a model, as
// the five for city.glb do, so the reference name has to be unique while the model need not be.
struct GoldenCase {
    const char* reference; // file under tests/data/golden
    const char* model;     // under examples/
    // Appended after the arguments all rows share; an empty list draws the model with the viewer's
    // defaults.
    std::vector<std::string> options;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for the caller's loop.
const std::vector<GoldenCase>& GoldenCases()
{
    static const std::vector<GoldenCase> cases = {
        {"textured-box.png", "textured-box/textured-box.gltf", {}},
        {"point-cloud.png", "point-cloud.gltf", {}},
        {"city.png", "city.glb", {}},
        {"city-file-camera.png", "city.glb", {"--camera", "file"}},
        {"city-layers.png", "city.glb", {"--hide-layer", "city/city", "--layer-alpha", "city/tower=0.4",
                                          "--background", "0.9,0.9,0.9"}},
        {"city-color-correct.png", "city.glb", {"--effect", "color-correct=1,0,1"}},
        {"textured-box-color-level.png", "textured-box/textured-box.gltf",
         {"--effect", "color-level=30,0.6667,220,0,255"}},
        {"city-holes.png", "city.glb", {"--hole-layer", "city/city"}},
        {"pbr-spheres.png", "pbr-spheres.glb", {"--camera", "file"}},
        {"pbr-spheres-no-environment.png", "pbr-spheres.glb", {"--camera", "file", "--environment", "none"}},
        {"alpha-modes.png", "alpha-modes.gltf", {"--camera", "file"}},
        {"textured-box-webgl.png", "textured-box-webgl/textured-box-webgl.gltf", {}},
        {"compressed-spheres.png", "compressed-spheres.glb", {}},
        {"gltf2-skinned-strip-half.png", "fixtures/gltf2-skinned-strip.gltf", {"--camera", "file", "--time", "0.5"}},
        {"gltf2-morph-quad-half.png", "fixtures/gltf2-morph-quad.gltf", {"--camera", "file", "--time", "0.5"}},
        {"gltf2-spot-light.png", "fixtures/gltf2-spot-light.gltf", {"--camera", "file"}},
        {"gltf2-texcoord-sets.png", "fixtures/gltf2-texcoord-sets.gltf", {"--camera", "file"}},
        {"gltf2-gloss-workflow.png", "fixtures/gltf2-gloss-workflow.glb", {"--camera", "file"}},
        {"gltf2-ior.png", "fixtures/gltf2-ior.glb", {"--camera", "file"}},
        {"gltf2-reflectance-layer.png", "fixtures/gltf2-reflectance-layer.glb", {"--camera", "file"}},
        {"gltf2-emissive-strength.png", "fixtures/gltf2-emissive-strength.glb", {"--camera", "file"}},
        {"gltf2-clearcoat.png", "fixtures/gltf2-clearcoat.glb", {"--camera", "file"}},
        {"gltf2-sheen.png", "fixtures/gltf2-sheen.glb", {"--camera", "file"}},
        {"gltf2-transmission.png", "fixtures/gltf2-transmission.glb", {"--camera", "file"}},
        {"gltf2-volume.png", "fixtures/gltf2-volume.glb", {"--camera", "file"}},
    };
    return cases;
}

// Set VEXA_UPDATE_GOLDEN=1 to write the references anew from this machine.
TEST_F(ViewerTest, EveryExampleMatchesItsReferencePicture)
{
    // One test walks all rows. A run that fails ends the loop at once through ASSERT, while
    // unexpected words on standard error are recorded and the next rows still run.
    for (const GoldenCase& c : GoldenCases()) {
        // With -q a good run has nothing to say, which is why standard error is compared with the
        // empty string below. Each row writes over actual.png, so the exit code has to be asserted
        // before the comparison: after a failed run the picture of the row before would still lie
        // there.
        std::vector<std::string> args = {kExamples + "/" + c.model, "-o", Work("actual.png"), "--size", "320x240", "-q"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ViewerResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << c.reference << ": " << result.err;
        EXPECT_EQ(result.err, "") << c.reference;
        ExpectMatchesReference(Work("actual.png"), kGolden + "/" + c.reference);
    }
}

// A hole layer cuts through what lies behind it where it covers it: the
// buildings marked as holes leave the background where they stood in front
// of the ground and the tower, and are not drawn themselves. Hiding them
// instead shows the ground beneath.
TEST_F(ViewerTest, HoleLayerCutsThroughWhatLiesBehindIt)
{
    // Draws the city with one option applied to the layer city/city, so the two pictures differ
    // only in how that layer is treated. The checks inside are EXPECT and not ASSERT because a
    // fatal assertion returns without a value and does not compile in a function that returns a
    // Picture.
    auto render = [&](const std::string& option) {
        const std::vector<std::string> args = {kExamples + "/city.glb", "-o", Work("holes.png"), "--size", "160x120",
                                               "-q", option, "city/city"};
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << option << ": " << result.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("holes.png"), picture));
        return picture;
    };
    const Picture hidden = render("--hide-layer");
    const Picture holes = render("--hole-layer");
    // The loop below reads both pictures with the coordinates of one, so they must be equally
    // large before it starts.
    ASSERT_EQ(holes.rgb.size(), hidden.rgb.size());
    // Each part times 255 and rounded: 45.9 gives 46, 51 stays, 61.2 gives 61. The run passes no
    // --background, so a new default in the viewer has to be followed here.
    const std::array<int, 3> background{46, 51, 61}; // the viewer's default, 0.18, 0.2, 0.24
    // Compares channel by channel, so one channel off by more than the tolerance is enough to tell
    // two colours apart; a difference equal to the tolerance still counts as near.
    auto near = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > kChannelTolerance)
                return false;
        return true;
    };
    // cut counts pixels that show background with the hole layer but something else with the layer
    // hidden, which is the ground or tower cut away. drawn counts pixels that match neither the
    // background nor the hidden picture, so their colour can only come from the hole layer itself.
    // Ground that looks the same in both pictures counts for neither.
    size_t cut = 0, drawn = 0;
    for (int y = 0; y < holes.height; ++y)
        for (int x = 0; x < holes.width; ++x) {
            const bool showsBackground = near(holes.At(x, y), background);
            if (showsBackground && !near(hidden.At(x, y), background))
                ++cut;
            if (!showsBackground && !near(holes.At(x, y), hidden.At(x, y)))
                ++drawn;
        }
    // At 160x120 there are 19200 pixels, so more than 960 must be cut and fewer than 96 may be
    // drawn. The small allowance leaves room for blended pixels along edges.
    const double pixels = double(holes.width) * holes.height;
    EXPECT_GT(cut / pixels, 0.05) << "the buildings cut the ground behind them";
    EXPECT_LT(drawn / pixels, 0.005) << "a hole is not drawn itself";
}

// Each named side, and a camera placed by hand, shows the scene from
// somewhere else: no two of the pictures agree, and none is empty.
TEST_F(ViewerTest, ChosenViewsShowTheSceneFromTheirSide)
{
    // The viewer's default background again, since none of the views sets one.
    const std::array<int, 3> background{46, 51, 61};
    // The empty list is the default view and takes part in the comparison like the named ones. The
    // last entry looks down from 20 units up; its 0.01 in z keeps the line from camera to target
    // just off the y axis.
    const std::vector<std::vector<std::string>> views = {
        {}, {"--view", "front"}, {"--view", "back"}, {"--view", "left"}, {"--view", "right"}, {"--view", "top"},
        {"--view", "bottom"}, {"--view", "iso"}, {"--camera-position", "0,20,0.01", "--camera-target", "0,0,0"},
    };
    std::vector<Picture> pictures;
    for (const std::vector<std::string>& view : views) {
        std::vector<std::string> args = {kExamples + "/city.glb", "-o", Work("view.png"), "--size", "120x90", "-q"};
        args.insert(args.end(), view.begin(), view.end());
        const ViewerResult result = Run(args);
        // The empty view needs its own label, as back() on an empty vector is undefined.
        ASSERT_EQ(result.exitCode, 0) << (view.empty() ? "default" : view.back()) << ": " << result.err;
        // The picture is loaded straight into its place in the vector. The reference p taken from
        // it is good only until the next emplace_back, which may move the elements.
        pictures.emplace_back();
        ASSERT_TRUE(LoadPng(Work("view.png"), pictures.back()));
        const Picture& p = pictures.back();
        // Only the middle pixel, 60,45 at this size, stands for the scene being in view.
        EXPECT_NE(p.At(p.width / 2, p.height / 2), background) << (view.empty() ? "default" : view.back());
    }
    // Compares each pair once: nine views make 36 pairs. The numbers in a failure are positions in
    // the list of views, 0 being the default and 8 the camera placed by hand.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(DifferingShare(pictures[a], pictures[b]), 0.02) << a << " against " << b;
}

// --camera names a node of the file: one with a camera is the view; one
// without, or none at all, is refused in one line; "file" on a model without
// cameras says so and fits the view.
TEST_F(ViewerTest, ACameraNodeIsTheViewOrARefusal)
{
    const struct {
        std::string model;
        std::string camera;
        int exitCode;
        // Only the beginning of standard error, so a success may go on with text that is not fixed
        // here, such as the file name after "wrote".
        std::string err;
    } cases[] = {
        {kExamples + "/city.glb", "viewpoint", 0, "vexa-gltf-view: wrote "},
        {kExamples + "/city.glb", "tower", 1, "vexa-gltf-view: node \"tower\" has no camera\n"},
        {kExamples + "/city.glb", "nowhere", 1, "vexa-gltf-view: the scene has no node \"nowhere\"\n"},
        {kExamples + "/fixtures/float-box.gltf", "file", 0,
         "vexa-gltf-view: the file has no camera in its scene; fitting the view to the scene\n"},
    };
    for (const auto& c : cases) {
        // The cases share one output name. Without this a picture from an earlier success would
        // make a refusal look as if it had written one.
        std::filesystem::remove(Work("camera.png"));
        const ViewerResult result = Run({c.model, "-o", Work("camera.png"), "--size", "64x48", "--camera", c.camera});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.camera << ": " << result.err;
        // rfind with start 0 can match at position 0 only, so this asks whether the text begins
        // with the expected words without searching the rest.
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << c.camera << ": " << result.err;
        EXPECT_EQ(std::filesystem::exists(Work("camera.png")), c.exitCode == 0) << c.camera;
    }
}

// A turntable's frames are the pictures a camera placed there takes: each
// frame's camera (told in its note) given by hand draws the same picture,
// the light bound to a node included, which the host computes from the view.
TEST_F(ViewerTest, OrbitFramesAreThePicturesOfTheirCameras)
{
    const std::string model = kExamples + "/fixtures/node-light.gltf";
    // Runs without -q because the camera notes on standard error are the input of the second half
    // of the test. The frames are written as turn-000.png to turn-003.png.
    const ViewerResult orbit = Run({model, "-o", Work("turn.png"), "--size", "120x90", "--orbit", "4"});
    ASSERT_EQ(orbit.exitCode, 0) << orbit.err;
    std::vector<Picture> frames(4);
    // The two zeros are fixed text, so this way of naming works for frame numbers of one digit
    // only.
    for (int frame = 0; frame < 4; ++frame)
        ASSERT_TRUE(LoadPng(Work("turn-00" + std::to_string(frame) + ".png"), frames[size_t(frame)])) << frame;
    EXPECT_GT(DifferingShare(frames[0], frames[1]), 0.05) << "the view turns";
    for (int frame : {1, 2}) {
        // Cuts the camera out of the frame's note. From "turn-001.png (camera at 1,2,3, looking at
        // 0,0,0)" position becomes "1,2,3" and looking "0,0,0". The search for ", looking at "
        // starts after this frame's own name, so it cannot pick up the note of an earlier frame.
        const std::string file = "turn-00" + std::to_string(frame) + ".png (camera at ";
        const size_t at = orbit.err.find(file);
        ASSERT_NE(at, std::string::npos) << orbit.err;
        const size_t eye = at + file.size(), comma = orbit.err.find(", looking at ", eye);
        const std::string position = orbit.err.substr(eye, comma - eye);
        const size_t target = comma + std::string(", looking at ").size();
        const std::string looking = orbit.err.substr(target, orbit.err.find(')', target) - target);
        // The numbers go back as the very text the viewer printed, with no parsing and rounding in
        // between.
        const ViewerResult placed = Run({model, "-o", Work("placed.png"), "--size", "120x90", "-q",
                                         "--camera-position", position, "--camera-target", looking});
        ASSERT_EQ(placed.exitCode, 0) << placed.err;
        Picture alone;
        ASSERT_TRUE(LoadPng(Work("placed.png"), alone));
        // Compared byte for byte with no tolerance, so the printed camera must carry enough digits
        // to give the same picture again.
        EXPECT_EQ(alone.rgb, frames[size_t(frame)].rgb) << "frame " << frame;
    }
}

// Snow and rain move with the engine's clock, so they are checked against
// the plain picture: half of the scene's light goes to the weather.
TEST_F(ViewerTest, WeatherEffectsCoverTheWholeView)
{
    Picture plain;
    // The empty string stands for no effect and has to come first, because its picture fills
    // plain, which the other two are measured against.
    for (const char* effect : {"", "snow", "rain"}) {
        std::vector<std::string> args = {kExamples + "/city.glb", "-o", Work("weather.png"), "--size", "160x120", "-q"};
        if (*effect)
            args.insert(args.end(), {"--effect", effect});
        const ViewerResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << effect << ": " << result.err;
        Picture picture;
        ASSERT_TRUE(LoadPng(Work("weather.png"), picture));
        if (!*effect)
            plain = picture;
        else
            EXPECT_GT(DifferingShare(picture, plain), 0.5) << effect;
    }
}

TEST_F(ViewerTest, DefaultOutputIsTheInputNameInTheCurrentFolderAndNothingElseIsWritten)
{
    // The model is copied beside the run so that any stray file would show.
    std::filesystem::copy(kExamples + "/textured-box", Work("box"));
    // Taken after the model is copied in and before the viewer runs, so that the difference
    // afterwards is the viewer's doing alone. Folders are listed as well as files.
    const std::set<std::string> before = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(WorkFolder().Root()))
            names.insert(e.path().string());
        return names;
    }();
    // The model lies in box/ while the picture is expected in the scratch root, which tells the
    // run's current folder from the model's own.
    const ViewerResult result = Run({"box/textured-box.gltf", "--size", "64x48"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "vexa-gltf-view: wrote textured-box.png (1 entities, 1 sub-meshes, 1 draw calls)\n");
    std::set<std::string> after;
    for (const auto& e : std::filesystem::recursive_directory_iterator(WorkFolder().Root()))
        if (!before.count(e.path().string()))
            after.insert(std::filesystem::relative(e.path(), WorkFolder().Root()).string());
    // Comparing whole sets catches both a missing picture and any extra file or folder, wherever
    // it lies under the root.
    EXPECT_EQ(after, std::set<std::string>{"textured-box.png"});
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("textured-box.png"), picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 48);
}

// The shader cache is opt-in: with a folder given, compiled shaders are kept
// there (the engine's microcode and the driver's cache) and a second run
// reuses them for the same picture; --timings names the phases.
TEST_F(ViewerTest, ShaderCacheKeepsShadersInItsFolderAndChangesNoPixel)
{
    // Without options, std::filesystem::copy takes the files of a folder but does not descend into
    // subfolders, so the example must keep its files side by side.
    std::filesystem::copy(kExamples + "/textured-box", Work("box"));
    const std::vector<std::string> model = {"box/textured-box.gltf", "--size", "96x72", "-q"};
    auto run = [&](const std::string& output, std::vector<std::string> extra) {
        std::vector<std::string> args = model;
        args.insert(args.end(), {"-o", output});
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    };
    // The order matters: plain uses no cache, cold fills the empty one, and warm finds it filled.
    // Only warm asks for timings, which are printed although -q is given.
    ASSERT_EQ(run("plain.png", {}).exitCode, 0);
    ASSERT_EQ(run("cold.png", {"--shader-cache", "cache"}).exitCode, 0);
    const ViewerResult warm = run("warm.png", {"--shader-cache", "cache", "--timings"});
    ASSERT_EQ(warm.exitCode, 0) << warm.err;

    EXPECT_TRUE(std::filesystem::is_regular_file(Work("cache/engine-microcode.cache")));
    // Counts the entries of the folder up to the default-constructed end iterator. One would be
    // the engine's file alone, so more than one is needed.
    EXPECT_GT(std::distance(std::filesystem::directory_iterator(Work("cache")), {}), 1)
        << "the driver's cache sits beside the engine's";
    Picture plain, cold, warmPicture;
    ASSERT_TRUE(LoadPng(Work("plain.png"), plain));
    ASSERT_TRUE(LoadPng(Work("cold.png"), cold));
    ASSERT_TRUE(LoadPng(Work("warm.png"), warmPicture));
    EXPECT_EQ(cold.rgb, plain.rgb);
    EXPECT_EQ(warmPicture.rgb, plain.rgb);
    for (const char* phase : {"engine start", "read and decode the file", "build", "frame and read-back", "PNG",
                              "engine stop", "whole run"})
        EXPECT_NE(warm.err.find(std::string("timings: ") + phase), std::string::npos) << phase << "\n" << warm.err;
}

// Without a usable display the viewer renders on a private virtual display,
// which is gone again when it ends; without Xvfb it names what to install.
TEST_F(ViewerTest, RunsWithoutAUsableDisplay)
{
    struct DisplayCase {
        // Written as the env command takes it: -u NAME removes a variable, NAME=VALUE sets one.
        const char* environment;
        int exitCode;
        // Stops before the display number, which differs from run to run; the test compares only
        // the start of the line.
        const char* message; // after "vexa-gltf-view: "
    };
    // Both ways of having no display, unset and not opening, are tried with and without Xvfb.
    // Pointing PATH at a folder that does not exist is what hides Xvfb.
    const std::vector<DisplayCase> cases = {
        {"-u DISPLAY", 0, "DISPLAY is not set; rendering on a private virtual display (Xvfb :"},
        {"DISPLAY=:9876", 0, "display \":9876\" does not open; rendering on a private virtual display (Xvfb :"},
        {"-u DISPLAY PATH=/nonexistent", 3,
         "no display to render on (DISPLAY is not set) and no Xvfb to start one: install the package xvfb"},
        {"DISPLAY=:9876 PATH=/nonexistent", 3,
         "no display to render on (display \":9876\" does not open) and no Xvfb to start one: install the package xvfb"},
    };
    for (const DisplayCase& c : cases) {
        std::filesystem::remove(Work("box.png"));
        const ViewerResult result =
            RunWith(c.environment, {kExamples + "/textured-box/textured-box.gltf", "-o", Work("box.png"), "--size", "64x48"});
        ASSERT_EQ(result.exitCode, c.exitCode) << c.environment << ": " << result.err;
        EXPECT_EQ(result.err.rfind(std::string("vexa-gltf-view: ") + c.message, 0), 0u) << c.environment << ": " << result.err;
        EXPECT_EQ(std::filesystem::exists(Work("box.png")), c.exitCode == 0) << c.environment;
        const size_t number = result.err.find("(Xvfb :");
        if (number == std::string::npos)
            continue;
        // The marker "(Xvfb :" is 7 characters long, so what lies between it and the closing
        // bracket is the number: "(Xvfb :99)" gives 99. An X server holds /tmp/.X99-lock while it
        // runs, and a leftover lock means the private server outlived the viewer.
        const std::string display = result.err.substr(number + 7, result.err.find(')', number) - number - 7);
        EXPECT_FALSE(std::filesystem::exists("/tmp/.X" + display + "-lock")) << "Xvfb :" << display << " still runs";
    }
}

// A failed engine start is an error with the engine's reason, not a crash,
// although the exception comes from the plugin that the failed start unloads.
TEST_F(ViewerTest, AFailedEngineStartIsAnError)
{
    // Starts the session check program instead of the viewer, hence no "vexa-gltf-view: " in front
    // of the message. The line is compared exactly, including the backtick in the engine's own
    // wording.
    const ViewerResult result = RunWith("DISPLAY=:9876", {}, VEXA_SESSION_START_CHECK);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(result.err, "session did not start: Couldn`t open X display :9876\n");
}

TEST_F(ViewerTest, LargeModelRendersWithProgress)
{
    // 255 360 triangles of terrain beyond the reach of 16-bit indices, and
    // 300 nodes of boxes on it.
    ASSERT_EQ(std::system((Quoted(VEXA_EXAMPLES_GENERATOR) + " --large " + Quoted(Work("large.glb"))).c_str()), 0);
    // With no -o the picture is named after the input, large.png. The black background has to
    // agree with the colour given to ForegroundPixels below, which wants more than 7680 of the
    // 76800 pixels covered.
    const ViewerResult result = Run({"large.glb", "--size", "320x240", "--background", "0,0,0", "--progress"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("vexa-gltf-view: loading: parsing"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("vexa-gltf-view: placing nodes 302/302"), std::string::npos) << result.err;
    // The 300 boxes and the terrain make 301 entities, one fewer than the 302 nodes placed. Only 3
    // sub-meshes among them means the boxes share their geometry.
    EXPECT_NE(result.err.find("(301 entities, 3 sub-meshes, "), std::string::npos) << result.err;
    Picture picture;
    ASSERT_TRUE(LoadPng(Work("large.png"), picture));
    // The terrain fills a good part of the view.
    EXPECT_GT(ForegroundPixels(picture, {0, 0, 0}), size_t(320 * 240 / 10));
}

TEST_F(ViewerTest, ListPrintsTheContentWithoutRendering)
{
    const ViewerResult result = Run({kExamples + "/city.glb", "--list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each piece is looked for on its own, so the order of the sections is free, but within a
    // piece the line breaks and the indentation count.
    for (const char* line : {"layers:\n  city/groundPlane\n  city/city\n  city/tower\n  city/viewpoint\n",
                             "nodes in the scene (44 of 44):", "  tower \"Tower\" mesh glassBox\n",
                             "    triangle strip, 4 vertices, material ground, attributes POSITION NORMAL\n",
                             "  ground: technique (default)\n", "techniques (1):\n  lit: program litProgram\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    // city.png is the name a rendering run would have chosen, as no -o is given.
    EXPECT_FALSE(std::filesystem::exists(Work("city.png")));
}

TEST_F(ViewerTest, UnsupportedContentIsNamedOnceAndTheRestRenders)
{
    // Starts from the sound triangle model and adds what the viewer cannot show. The empty
    // animation must pass without a word, since the expected output names the primitive mode
    // alone.
    Json j = TriangleModel();
    j["animations"] = {{"spin", Json::object()}};
    // After these steps the mesh has the sound primitive and two copies with mode 7, and the added
    // node uses the mesh a second time. The unsupported mode is therefore met repeatedly and still
    // has to be named once.
    j["meshes"]["tri"]["primitives"].push_back(j["meshes"]["tri"]["primitives"][0]);
    j["meshes"]["tri"]["primitives"][1]["mode"] = 7; // no mode of glTF 1.0
    j["meshes"]["tri"]["primitives"].push_back(j["meshes"]["tri"]["primitives"][1]);
    j["nodes"]["root"]["children"] = {"copy"};
    j["nodes"]["copy"] = {{"meshes", {"tri"}}, {"translation", {-1, -1, 0}}};
    const ViewerResult result = Run({WorkFolder().WriteJson("odd.gltf", j), "--size", "64x64"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Two nodes share the one mesh: 2 entities and 2 draw calls, but 1 sub-mesh.
    EXPECT_EQ(result.err, "vexa-gltf-view: not shown (unsupported): primitive mode 7\n"
                          "vexa-gltf-view: wrote odd.png (2 entities, 1 sub-meshes, 2 draw calls)\n");
}

struct BadCase {
    const char* name;
    // A function and not a ready list, because the paths depend on the case's own scratch folder,
    // and the model file is written there when it is called.
    std::function<std::vector<std::string>(const ScratchFolder&)> arguments;
    int exitCode;
    const char* message; // all of standard error after "vexa-gltf-view: "
};

// Writes the triangle model after breakIt has changed it and returns the command line for it. An
// empty breakIt leaves the model sound, for cases where only the options are wrong. The output
// path is element 2, which the last case replaces by position.
std::vector<std::string> Broken(const ScratchFolder& folder, const std::function<void(Json&)>& breakIt)
{
    Json j = TriangleModel();
    breakIt(j);
    return {folder.WriteJson("bad.gltf", j), "-o", folder.Path("bad.png")};
}

TEST_F(ViewerTest, BadInputGivesOneLineAndItsExitCode)
{
    // The missing semicolon after vec4(1.0) is the error the compiler has to report.
    const std::string kFragmentBroken = "precision highp float;\nvoid main() { gl_FragColor = vec4(1.0) }\n";
    // The numbers in the messages follow from the input. In {"asset": [1,,]} the second comma is
    // character 14. Three elements of 12 bytes fill the 36 byte view exactly, so an offset of 4
    // needs 40. A scale of 1e300 is a valid double but far above the largest float, about 3.4e38.
    // Exit code 1 stands for a wrong command line, 2 for a bad model and 4 for a picture that
    // cannot be written.
    const std::vector<BadCase> cases = {
        {"missing file", [](const ScratchFolder& f) { return std::vector<std::string>{f.Path("none.gltf")}; }, 2,
         "none.gltf: no such file"},
        {"malformed JSON",
         [](const ScratchFolder& f) { return std::vector<std::string>{f.Write("bad.gltf", "{\"asset\": [1,,]}")}; }, 2,
         "bad.gltf: malformed JSON at line 1, column 14:"},
        {"accessor out of its buffer",
         [](const ScratchFolder& f) { return Broken(f, [](Json& j) { j["accessors"]["pos"]["byteOffset"] = 4; }); }, 2,
         "bad.gltf: accessor \"pos\" reads 3 elements of 12 bytes, beyond the 36 bytes of bufferView \"vertices\""},
        {"index out of range",
         [](const ScratchFolder& f) {
             return Broken(f, [](Json& j) {
                 std::vector<std::uint8_t> bytes = TriangleBytes();
                 // The positions take bytes 0 to 35 and the 16-bit indices follow, so byte 38 is
                 // the low byte of the index at position 1. Setting it to 9 points past the 3
                 // vertices.
                 bytes[38] = 9;
                 j["buffers"]["buf"]["uri"] = DataUri(bytes);
             });
         },
         2, "bad.gltf: primitive 0 of mesh \"tri\": index 9 at position 1 is out of range for 3 vertices"},
        {"unknown technique",
         [](const ScratchFolder& f) { return Broken(f, [](Json& j) { j["materials"]["red"]["technique"] = "x"; }); }, 2,
         "bad.gltf: material \"red\" names unknown technique \"x\""},
        {"URI outside the folder",
         [](const ScratchFolder& f) { return Broken(f, [](Json& j) { j["buffers"]["buf"]["uri"] = "../../etc/passwd"; }); },
         2, "bad.gltf: buffer \"buf\": URI \"../../etc/passwd\" leads outside the model's folder"},
        {"image the engine cannot read",
         [](const ScratchFolder& f) {
             // The eight bytes are no picture. The rest ties the image to a texture, a technique
             // parameter, a uniform and a value of the material, so that the model really uses it.
             return Broken(f, [](Json& j) {
                 j["images"]["img"] = {{"uri", DataUri({1, 2, 3, 4, 5, 6, 7, 8})}};
                 j["textures"]["tex"] = {{"source", "img"}};
                 j["techniques"]["flat"]["parameters"]["tex"] = {{"type", 35678}};
                 j["techniques"]["flat"]["uniforms"]["u_tex"] = "tex";
                 j["materials"]["red"]["values"]["tex"] = "tex";
             });
         },
         2, "bad.gltf: image \"img\" (data URI) is not an image the engine can decode"},
        {"shader that does not compile",
         [&](const ScratchFolder& f) {
             return Broken(f, [&](Json& j) { j["shaders"]["fs"]["uri"] = TextUri(kFragmentBroken); });
         },
         2, "bad.gltf: the fragment shader of technique \"flat\" does not compile"},
        {"shader with code after a byte past 127, which the driver does not read",
         [](const ScratchFolder& f) {
             return Broken(f, [](Json& j) {
                 j["shaders"]["fs"]["uri"] = TextUri(std::string(kFragmentShader) + "\xc3\xa9 is not glsl\n");
             });
         },
         2,
         "bad.gltf: the fragment shader of technique \"flat\" does not compile: 0:4(1): error: byte 0xc3 is no GLSL "
         "character"},
        {"node with two parents",
         [](const ScratchFolder& f) {
             return Broken(f, [](Json& j) {
                 // Both nodes claim leaf as their child, and the message names the parents in the
                 // order a, b.
                 j["nodes"]["a"] = {{"children", {"leaf"}}};
                 j["nodes"]["b"] = {{"children", {"leaf"}}};
                 j["nodes"]["leaf"] = Json::object();
             });
         },
         2, "bad.gltf: node \"leaf\" has two parents, nodes \"a\" and \"b\""},
        {"scale beyond single precision",
         [](const ScratchFolder& f) { return Broken(f, [](Json& j) { j["nodes"]["root"]["scale"] = {1e300, 1, 1}; }); },
         2, "bad.gltf: node \"root\" is placed by a transform beyond single precision"},
        {"unknown option", [](const ScratchFolder&) { return std::vector<std::string>{"a.gltf", "--frobnicate"}; }, 1,
         "unknown option --frobnicate (see --help)"},
        {"no input", [](const ScratchFolder&) { return std::vector<std::string>{}; }, 1, "no input file (see --help)"},
        {"bad size", [](const ScratchFolder&) { return std::vector<std::string>{"a.gltf", "--size", "0x10"}; }, 1,
         "option --size needs WIDTHxHEIGHT between 1 and 8192, not \"0x10\" (see --help)"},
        {"unknown layer",
         [](const ScratchFolder& f) {
             // The model is sound here, so the refusal comes from the layer name alone and the
             // exit code is 1, not 2.
             std::vector<std::string> args = Broken(f, [](Json&) {});
             args.insert(args.end(), {"--hide-layer", "bad/nothing"});
             return args;
         },
         1, "no layer \"bad/nothing\" in the scene (--list shows the layers)"},
        {"output folder missing",
         [](const ScratchFolder& f) {
             std::vector<std::string> args = Broken(f, [](Json&) {});
             // Replaces the path after -o with one whose folders were never made.
             args[2] = f.Path("no/such/folder/out.png");
             return args;
         },
         4, "no/such/folder/out.png: cannot write the picture"},
    };
    for (const BadCase& c : cases) {
        // A new folder for each case, so no bad.gltf or picture is carried over to the next.
        ScratchFolder folder("bad");
        const ViewerResult result = Run(c.arguments(folder));
        // The cases with wrong options name a.gltf, which is never created. Their exit code 1
        // shows that the options are judged before the file is looked for.
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        const std::string prefix = "vexa-gltf-view: ";
        EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << c.name << ": " << result.err;
        // Searched for anywhere in the line, as a message may be preceded by a folder path or go
        // on with the parser's or the driver's own words.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        // Exactly one line break: the error is neither spread over several lines nor followed by a
        // second one.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("bad.png"))) << c.name;
    }
}

} // namespace

#endif
