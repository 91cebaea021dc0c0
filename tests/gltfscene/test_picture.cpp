// A tileset taken as one picture rather than streamed: Read chooses its
// tiles for the picture's fitted view and reads them all, with one byte
// limit for all of them; a tile that fails fails Read (a missing one is a
// note), a style naming a tile not drawn is refused before any tile is
// read, and the same tileset streamed still makes a failing tile a note.
// A point cloud's points are as large in the picture as its view makes
// them.
#include "SceneFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace vexatest {
namespace {

// Four child tiles added to a parent (ADD refinement), about 400 m across.
const std::string kTilesetFolder = std::string(VEXA_REALTILES_DIR) + "/Tilesets/Tileset";
const std::string kPoints = std::string(VEXA_REALTILES_DIR) + "/PointCloud/PointCloudRGB/tileset.json";
const std::string kPointsTile = std::string(VEXA_REALTILES_DIR) + "/PointCloud/PointCloudRGB/pointCloudRGB.pnts";

// A copy of the tileset to spoil, under the test's own name.
std::string CopiedTileset(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + "picture-" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kTilesetFolder, folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    return folder;
}

vexa::SceneOpenOptions Picture(int width = 800, int height = 600)
{
    vexa::SceneOpenOptions options;
    options.picture.emplace();
    options.picture->width = width;
    options.picture->height = height;
    return options;
}

bool AnyNoteHolds(const std::vector<std::string>& notes, const std::string& part)
{
    for (const std::string& note : notes)
        if (note.find(part) != std::string::npos)
            return true;
    return false;
}

class PictureTest : public GltfSceneTest {
protected:
    void Near() { LookFrom({0, 450, 450}, {0, 0, 0}); }

    // Opened as a picture of the frame's size, looked at from another side.
    void ExpectPointsCoverTheirSpacing(const std::string& input)
    {
        vexa::GltfScene scene(engine().scene);
        const Frame size = engine().Render();
        ASSERT_TRUE(scene.Open(input, Picture(size.width, size.height)).Ok());
        const std::vector<std::array<double, 3>> outline = scene.Content().outline;
        ASSERT_FALSE(outline.empty());
        Ogre::Vector3 low(1e30f), high(-1e30f);
        for (const auto& p : outline) {
            low.makeFloor(Ogre::Vector3(float(p[0]), float(p[1]), float(p[2])));
            high.makeCeil(Ogre::Vector3(float(p[0]), float(p[1]), float(p[2])));
        }
        const Ogre::Vector3 middle = (low + high) * 0.5f;
        const float across = (high - low).length();
        LookFrom(middle + Ogre::Vector3(0.5f, 0.5f, 1.0f).normalisedCopy() * across * 1.2f, middle, across * 10);
        Frame frame;
        UpdateAndRender(scene, &frame);
        EXPECT_GT(frame.CountDiffering(background), frame.width * frame.height / 20);
    }
};

struct PictureCase {
    const char* name;
    std::function<void(const std::string& folder)> spoil;
    std::function<void(vexa::SceneOpenOptions&)> ask;
    vexa::SceneErrorKind pictureRead; // what the picture's Read answers
    const char* told;                 // in its message, or in a note when it is read
    size_t streamedFailed;            // tiles the stream leaves out, near
};

TEST_F(PictureTest, ATilesFailureEndsThePictureAndIsANoteOfTheStream)
{
    const std::vector<PictureCase> cases = {
        {"intact", nullptr, nullptr, vexa::SceneErrorKind::None, "", 0},
        {"missing", [](const std::string& f) { std::filesystem::remove(f + "/ul.b3dm"); }, nullptr,
         vexa::SceneErrorKind::None, "ul.b3dm", 1},
        {"broken",
         [](const std::string& f) { std::ofstream(f + "/ul.b3dm", std::ios::binary | std::ios::trunc) << "b3dm\1"; },
         nullptr, vexa::SceneErrorKind::BadInput, "ul.b3dm", 1},
        {"styled elsewhere", nullptr,
         [](vexa::SceneOpenOptions& o) { o.featureStyles.push_back({"nowhere.b3dm", 0, "", {255, 0, 0, 255}, false}); },
         vexa::SceneErrorKind::BadArgument, "no tile \"nowhere.b3dm\" is drawn", 0},
        // Each tile fits the limit alone; all five together do not.
        {"over the limit together", nullptr, [](vexa::SceneOpenOptions& o) { o.maxBytes = 200000; },
         vexa::SceneErrorKind::LimitReached, "", 0},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = CopiedTileset(c.name);
        if (c.spoil)
            c.spoil(folder);
        vexa::SceneOpenOptions picture = Picture();
        if (c.ask)
            c.ask(picture);
        vexa::GltfScene scene(engine().scene);
        const vexa::SceneResult read = scene.Read(folder + "/tileset.json", picture);
        EXPECT_EQ(read.kind, c.pictureRead) << read.message;
        if (read) {
            const std::vector<std::string> notes = scene.TakeNotes();
            EXPECT_TRUE(*c.told ? AnyNoteHolds(notes, c.told) : notes.empty()) << notes.size();
            ASSERT_TRUE(scene.Build().Ok());
            // Every selected tile counts, drawn or left out.
            EXPECT_EQ(scene.Content().tiles, 5u);
            EXPECT_EQ(scene.Update(engine().camera, engine().viewport).failed, 0u);
        } else {
            EXPECT_NE(read.message.find(c.told), std::string::npos) << read.message;
        }

        vexa::SceneOpenOptions streamed = picture;
        streamed.picture.reset();
        streamed.featureStyles.clear();
        ASSERT_TRUE(scene.Open(folder + "/tileset.json", streamed).Ok());
        Near();
        EXPECT_EQ(Settle(scene).failed, c.streamedFailed);
        scene.Close();
    }
}

TEST_F(PictureTest, AViewThatCannotBeTakenIsRefused)
{
    const std::vector<std::pair<const char*, std::function<void(vexa::ScenePictureView&)>>> cases = {
        {"no width", [](vexa::ScenePictureView& p) { p.width = 0; }},
        {"no such side", [](vexa::ScenePictureView& p) { p.side = "sideways"; }},
        {"an eye without a target", [](vexa::ScenePictureView& p) { p.eye = {{0, 100, 100}}; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        vexa::SceneOpenOptions options = Picture();
        spoil(*options.picture);
        vexa::GltfScene scene(engine().scene);
        EXPECT_EQ(scene.Read(kTilesetFolder + "/tileset.json", options).kind, vexa::SceneErrorKind::BadArgument);
    }
}

// Built for the camera that frames it, the cloud's points cover their
// spacing, in a tileset and alone; built for no camera in particular they
// were single pixels.
TEST_F(PictureTest, APointCloudsPointsAreSizedForThePicturesView)
{
    engine().SetBackground(background);
    for (const std::string& input : {kPoints, kPointsTile}) {
        SCOPED_TRACE(input);
        ExpectPointsCoverTheirSpacing(input);
    }
}

} // namespace
} // namespace vexatest
