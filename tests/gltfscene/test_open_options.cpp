// What a host asks of an open scene beyond the frame loop: the content read
// on another thread and built afterwards, what it shows and where to look
// from, tiles kept while the camera moves, features styled and picked with
// their properties, the content's own camera, and holes cut.
#include "SceneFixture.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <thread>

namespace vexatest {
namespace {

const std::string kBox = std::string(VEXA_REALFILES_DIR) + "/Box/Box.gltf";
const std::string kTileset = std::string(VEXA_REALTILES_DIR) + "/Tilesets/Tileset/tileset.json";
const std::string kCity = std::string(VEXA_EXAMPLES_DIR) + "/city.glb";
const std::string kCityTile = std::string(VEXA_EXAMPLES_DIR) + "/tileset/city.b3dm";

struct Bounds {
    Ogre::Vector3 low{std::numeric_limits<float>::max()};
    Ogre::Vector3 high{-std::numeric_limits<float>::max()};
    Ogre::Vector3 Middle() const { return (low + high) * 0.5f; }
    float Size() const { return (high - low).length(); }
};

Bounds BoundsOf(const std::vector<std::array<double, 3>>& points)
{
    Bounds b;
    for (const std::array<double, 3>& p : points) {
        const Ogre::Vector3 v{float(p[0]), float(p[1]), float(p[2])};
        b.low.makeFloor(v);
        b.high.makeCeil(v);
    }
    return b;
}

class OpenOptions : public GltfSceneTest {
protected:
    // From above the front, far enough for the outline to fit the picture.
    void LookAtOutline(const vexa::GltfScene& scene)
    {
        const Bounds b = BoundsOf(scene.Content().outline);
        LookFrom(b.Middle() + Ogre::Vector3(0.0f, 0.6f, 1.0f).normalisedCopy() * b.Size() * 1.4f, b.Middle(),
                 b.Size() * 10);
    }

    // What lies under a building's pixel of the tile (the first along the
    // middle row), seen as LookAtOutline places the camera.
    vexa::ScenePick PickABuilding(vexa::GltfScene& scene)
    {
        LookAtOutline(scene);
        Frame frame;
        UpdateAndRender(scene, &frame);
        int x = 0;
        while (x < Engine::kWidth && Near(frame.At(x, Engine::kHeight / 2), background))
            ++x;
        return scene.Pick(engine().viewport, x, Engine::kHeight / 2);
    }

    Frame OpenAndRender(const std::string& input, const vexa::SceneOpenOptions& options = {})
    {
        vexa::GltfScene scene(engine().scene);
        const vexa::SceneResult opened = scene.Open(input, options);
        EXPECT_TRUE(opened.Ok()) << opened.message;
        LookAtOutline(scene);
        Frame frame;
        UpdateAndRender(scene, &frame);
        return frame;
    }
};

TEST_F(OpenOptions, ContentReadOnAnotherThreadIsBuiltAsOpenBuildsIt)
{
    engine().SetBackground(background);
    const Frame opened = OpenAndRender(kBox);

    // Made before the engine it builds into.
    vexa::GltfScene scene(nullptr);
    EXPECT_EQ(scene.Build().kind, vexa::SceneErrorKind::NotOpen);
    vexa::SceneResult read;
    std::thread reader([&] { read = scene.Read(kBox); });
    reader.join();
    ASSERT_TRUE(read.Ok()) << read.message;
    EXPECT_FALSE(scene.IsOpen());
    EXPECT_EQ(scene.Content().files.size(), 3u); // its buffer and shaders
    scene.UseSceneManager(engine().scene);
    ASSERT_TRUE(scene.Build().Ok());
    LookAtOutline(scene);
    Frame built;
    UpdateAndRender(scene, &built);
    EXPECT_GT(built.CountDiffering(background), 1000);
    EXPECT_EQ(built.CountDifferingFrom(opened), 0);

    const vexa::SceneResult missing = scene.Read(kBox + ".missing");
    EXPECT_EQ(missing.kind, vexa::SceneErrorKind::NotFound) << missing.message;
    EXPECT_TRUE(scene.IsOpen()); // a failed read leaves what is open
    EXPECT_EQ(scene.Build().kind, vexa::SceneErrorKind::NotOpen);
}

// A listing reads what it lists and nothing else: the scene open stays as
// it is, a tileset's picture view chooses the tiles it says are drawn, and
// what cannot be read fails as Read fails.
TEST_F(OpenOptions, AListingLeavesTheOpenSceneAsItIs)
{
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(kBox).Ok());
    const size_t entities = scene.Content().entities;
    std::string listing;
    ASSERT_TRUE(scene.List(kTileset, {}, listing).Ok());
    EXPECT_NE(listing.find("drawn for the fitted view (800x600, --max-sse 16): 5 tiles"), std::string::npos) << listing;
    vexa::SceneOpenOptions narrow;
    narrow.picture.emplace();
    narrow.picture->width = 40;
    narrow.picture->height = 30;
    ASSERT_TRUE(scene.List(kTileset, narrow, listing).Ok());
    EXPECT_NE(listing.find("drawn for the fitted view (40x30, --max-sse 16): 1 tiles"), std::string::npos) << listing;
    ASSERT_TRUE(scene.List(kCityTile, {}, listing).Ok());
    EXPECT_NE(listing.find("batch table"), std::string::npos) << listing;
    EXPECT_EQ(scene.List(kBox + ".gone", {}, listing).kind, vexa::SceneErrorKind::NotFound);
    EXPECT_TRUE(listing.empty());
    EXPECT_TRUE(scene.IsOpen());
    EXPECT_EQ(scene.Content().entities, entities);
}

TEST_F(OpenOptions, ContentNamesItsFilesAndImagesOnceRead)
{
    struct Case {
        std::string input;
        std::vector<std::string> files; // the names of those it names
        bool images;
    };
    const std::string textured = std::string(VEXA_REALFILES_DIR) + "/BoxTextured/BoxTextured.gltf";
    const std::vector<Case> cases = {
        {kBox, {"Box.bin", "Box0FS.glsl", "Box0VS.glsl"}, false},
        {textured, {"BoxTextured.bin", "BoxTextured0FS.glsl", "BoxTextured0VS.glsl", "CesiumLogoFlat.png"}, true},
    };
    for (const Case& c : cases) {
        vexa::GltfScene scene(nullptr);
        ASSERT_TRUE(scene.Read(c.input).Ok()) << c.input;
        std::vector<std::string> names;
        for (const std::string& file : scene.Content().files)
            names.push_back(file.substr(file.rfind('/') + 1));
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.input;
        EXPECT_EQ(scene.Content().hasImages, c.images) << c.input;
    }
}

TEST_F(OpenOptions, ContentTellsWhatIsShownAndWhereToLook)
{
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(kBox).Ok());
    vexa::SceneContent box = scene.Content();
    EXPECT_EQ(box.entities, 1u);
    EXPECT_EQ(box.subMeshes, 1u);
    EXPECT_EQ(box.tiles, 0u);
    EXPECT_TRUE(box.whyNothingIsDrawn.empty());
    const Bounds b = BoundsOf(box.outline);
    EXPECT_TRUE(b.low.positionEquals(Ogre::Vector3(-0.5f), 1e-4f)) << b.low;
    EXPECT_TRUE(b.high.positionEquals(Ogre::Vector3(0.5f), 1e-4f)) << b.high;

    // A tileset before its tiles come: its root volume, and why nothing shows.
    vexa::SceneOpenOptions everyTile;
    everyTile.buildEverySelectedTile = true;
    everyTile.buildMillisecondsPerUpdate = 0;
    ASSERT_TRUE(scene.Open(kTileset, everyTile).Ok());
    const vexa::SceneContent empty = scene.Content();
    EXPECT_EQ(empty.entities, 0u);
    EXPECT_FALSE(empty.whyNothingIsDrawn.empty());
    const Bounds volume = BoundsOf(empty.outline);
    EXPECT_GT(volume.Size(), 100.0f);
    // Near: every selected tile in the one Update, however short its budget.
    LookFrom({0, 450, 450}, {0, 0, 0});
    const vexa::SceneUpdateCounts counts = UpdateAndRender(scene);
    EXPECT_EQ(counts.selected, 5u);
    EXPECT_EQ(counts.built, 5u);
    EXPECT_EQ(counts.loading, 0u);
    const vexa::SceneContent shown = scene.Content();
    EXPECT_EQ(shown.tiles, 5u);
    EXPECT_GT(shown.entities, 0u);
    EXPECT_TRUE(shown.whyNothingIsDrawn.empty());
    // What the tiles draw lies within their volume.
    const Bounds drawn = BoundsOf(shown.outline);
    EXPECT_LT(drawn.Size(), volume.Size() * 1.01f);
}

TEST_F(OpenOptions, AFrozenSelectionKeepsItsTilesWhileTheCameraMoves)
{
    vexa::GltfScene scene(engine().scene);
    vexa::SceneOpenOptions options;
    options.buildEverySelectedTile = true;
    ASSERT_TRUE(scene.Open(kTileset, options).Ok());
    LookFrom({0, 6000, 1}, {0, 0, 0});
    ASSERT_EQ(UpdateAndRender(scene).loaded, 1u);
    scene.FreezeSelection(true);
    LookFrom({0, 450, 450}, {0, 0, 0});
    vexa::SceneUpdateCounts counts = UpdateAndRender(scene);
    EXPECT_EQ(counts.built, 0u);
    EXPECT_EQ(counts.loaded, 1u);
    EXPECT_EQ(scene.Content().tiles, 1u);
    scene.FreezeSelection(false);
    counts = UpdateAndRender(scene);
    EXPECT_EQ(counts.built, 4u);
    EXPECT_EQ(scene.Content().tiles, 5u);
}

// A stream takes a style of any tile, since the camera may select it later;
// CheckStyledTiles tells whether the tile is among those the last Update
// selected: from afar the root alone, near all five. A single tile's style
// must name it; a glTF file has no tiles to name.
TEST_F(OpenOptions, CheckStyledTilesNamesATileNotDrawn)
{
    vexa::GltfScene scene(engine().scene);
    EXPECT_EQ(scene.CheckStyledTiles().kind, vexa::SceneErrorKind::NotOpen);
    const Ogre::Vector3 far{0, 6000, 1}, near{0, 450, 450};
    struct Case {
        std::string input, tile;
        Ogre::Vector3 eye;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {kTileset, "parent.b3dm", far, true}, {kTileset, "ll.b3dm", far, false},
        {kTileset, "ll.b3dm", near, true},    {kTileset, "", far, true},
        {kCityTile, "city.b3dm", far, true},  {kCityTile, "other.b3dm", far, false},
        {kBox, "other.b3dm", far, true},
    };
    for (const Case& c : cases) {
        vexa::SceneOpenOptions options;
        options.featureStyles.emplace_back();
        options.featureStyles.back().tile = c.tile;
        ASSERT_TRUE(scene.Open(c.input, options).Ok()) << c.input << " " << c.tile;
        LookFrom(c.eye, {0, 0, 0});
        UpdateAndRender(scene);
        const vexa::SceneResult checked = scene.CheckStyledTiles();
        EXPECT_EQ(checked.Ok(), c.drawn) << c.input << " " << c.tile << ": " << checked.message;
        if (!c.drawn) {
            EXPECT_EQ(checked.kind, vexa::SceneErrorKind::BadArgument);
            EXPECT_NE(checked.message.find("no tile \"" + c.tile + "\" is drawn"), std::string::npos)
                << checked.message;
        }
    }
}

TEST_F(OpenOptions, FeatureStylesAndPointSizeChangeThePicture)
{
    engine().SetBackground(background);
    const Frame plain = OpenAndRender(kCityTile);
    ASSERT_GT(plain.CountDiffering(background), 1000);
    vexa::SceneFeatureStyle hidden;
    hidden.id = 2;
    hidden.hidden = true;
    vexa::SceneFeatureStyle blue;
    blue.id = 2;
    blue.rgba = {0, 0, 255, 255};
    vexa::SceneFeatureStyle elsewhere = blue;
    elsewhere.tile = "other.b3dm";
    struct Case {
        const char* what;
        std::vector<vexa::SceneFeatureStyle> styles;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"feature 2 hidden", {hidden}, true},
        {"feature 2 blue", {blue}, true},
        {"a style of another tile", {elsewhere}, false},
    };
    for (const Case& c : cases) {
        vexa::SceneOpenOptions options;
        options.featureStyles = c.styles;
        const Frame styled = OpenAndRender(kCityTile, options);
        EXPECT_EQ(styled.CountDifferingFrom(plain) > 100, c.changes) << c.what;
    }

    const std::string points = std::string(VEXA_EXAMPLES_DIR) + "/tileset/points.pnts";
    vexa::SceneOpenOptions large;
    large.pointSize = 12;
    EXPECT_GT(OpenAndRender(points, large).CountDiffering(background),
              OpenAndRender(points).CountDiffering(background) + 100);
}

TEST_F(OpenOptions, APickedFeatureTellsItsRowOfTheBatchTable)
{
    engine().SetBackground(background);
    for (bool pickable : {true, false}) {
        vexa::GltfScene scene(engine().scene);
        vexa::SceneOpenOptions options;
        options.pickFeatures = pickable;
        ASSERT_TRUE(scene.Open(kCityTile, options).Ok());
        const vexa::ScenePick pick = PickABuilding(scene);
        ASSERT_TRUE(pick.hit);
        if (!pickable) {
            EXPECT_EQ(pick.feature, -1);
            EXPECT_TRUE(pick.properties.empty()) << pick.properties;
            continue;
        }
        EXPECT_GE(pick.feature, 0);
        EXPECT_EQ(pick.properties.rfind("{\"name\":\"", 0), 0u) << pick.properties;
        EXPECT_NE(pick.properties.find("\"height\":"), std::string::npos) << pick.properties;
    }
}

// With featureBounds a pick tells where the picked feature lies: a box
// inside what the tile shows, and narrower; without it, nothing.
TEST_F(OpenOptions, APickedFeatureTellsWhereItLies)
{
    engine().SetBackground(background);
    for (bool bounded : {true, false}) {
        vexa::GltfScene scene(engine().scene);
        vexa::SceneOpenOptions options;
        options.featureBounds = bounded;
        ASSERT_TRUE(scene.Open(kCityTile, options).Ok());
        const vexa::ScenePick pick = PickABuilding(scene);
        ASSERT_TRUE(pick.hit);
        ASSERT_GE(pick.feature, 0);
        ASSERT_EQ(pick.featureBox.has_value(), bounded);
        if (!bounded)
            continue;
        const Bounds shown = BoundsOf(scene.Content().outline);
        const Bounds feature = BoundsOf({pick.featureBox->min, pick.featureBox->max});
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_GE(feature.low[k], shown.low[k] - 1e-3f) << k;
            EXPECT_LE(feature.high[k], shown.high[k] + 1e-3f) << k;
        }
        // One building of the block: narrower than the tile.
        EXPECT_LT(feature.high.x - feature.low.x, (shown.high.x - shown.low.x) / 2);
    }
}

// The boxes featureBounds keeps are part of what the scene holds: a point
// cloud's thousand points are a thousand features, each box two corners of
// three doubles, whether the cloud is a tile alone or a tileset's streamed
// tile.
TEST_F(OpenOptions, FeatureBoxesAreCountedInWhatTheSceneHolds)
{
    const std::string cloud = std::string(VEXA_REALTILES_DIR) + "/PointCloud/PointCloudRGB/";
    const std::uint64_t points = 1000;
    for (const std::string& input : {cloud + "pointCloudRGB.pnts", cloud + "tileset.json"}) {
        std::uint64_t held[2] = {};
        for (bool bounded : {false, true}) {
            vexa::GltfScene scene(engine().scene);
            vexa::SceneOpenOptions options;
            options.featureBounds = bounded;
            ASSERT_TRUE(scene.Open(input, options).Ok()) << input;
            LookAtOutline(scene);
            const vexa::SceneUpdateCounts counts = Settle(scene);
            ASSERT_EQ(counts.loaded, 1u) << input;
            held[bounded] = counts.bytesHeld;
        }
        EXPECT_GE(held[1], held[0] + points * 6 * sizeof(double)) << input;
    }
}

TEST_F(OpenOptions, TheContentsCameraPlacesTheHostsCamera)
{
    vexa::GltfScene scene(engine().scene);
    EXPECT_EQ(scene.UseContentCamera(engine().camera, engine().viewport).kind, vexa::SceneErrorKind::NotOpen);
    ASSERT_TRUE(scene.Open(kCity).Ok());
    engine().cameraNode->setPosition(0, 0, 0);
    const vexa::SceneResult placed = scene.UseContentCamera(engine().camera, engine().viewport);
    ASSERT_TRUE(placed.Ok()) << placed.message;
    EXPECT_GT(engine().cameraNode->getPosition().length(), 1.0f);
    EXPECT_TRUE(scene.UseContentCamera(engine().camera, engine().viewport, "viewpoint").Ok());
    EXPECT_EQ(scene.UseContentCamera(engine().camera, engine().viewport, "nowhere").kind,
              vexa::SceneErrorKind::BadArgument);
    ASSERT_TRUE(scene.Open(kBox).Ok());
    EXPECT_EQ(scene.UseContentCamera(engine().camera, engine().viewport).kind, vexa::SceneErrorKind::NotFound);
}

TEST_F(OpenOptions, HolesCutThroughWhileTheSceneCutsThem)
{
    engine().SetBackground(background);
    for (bool cut : {false, true}) {
        vexa::GltfScene scene(engine().scene);
        vexa::SceneOpenOptions options;
        options.cutHoles = cut;
        ASSERT_TRUE(scene.Open(kBox, options).Ok());
        LookAtOutline(scene);
        UpdateAndRender(scene);
        const vexa::ScenePick pick = scene.Pick(engine().viewport, Engine::kWidth / 2, Engine::kHeight / 2);
        ASSERT_TRUE(pick.hit);
        ASSERT_TRUE(CCreateGLTFObj::SetLayerObjHole(CString(pick.layer), true)) << pick.layer;
        Frame frame;
        UpdateAndRender(scene, &frame);
        EXPECT_EQ(Near(frame.At(Engine::kWidth / 2, Engine::kHeight / 2), background), cut) << cut;
    }
}

} // namespace
} // namespace vexatest
