// A tileset on a real web server (tile_server.py on 127.0.0.1) streams in
// as it does from its folder, its tiles fetched on the worker threads: the
// same counts and the same picture for every number of workers; a tile the
// server does not have is a note and the rest draws; a scene closed while
// transfers are in flight is left as it was, and does not wait for a
// server that stalls.
#include "SceneFixture.h"
#include "TestAuthority.h"
#include "TileServer.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace vexatest {
namespace {

const std::string kTilesetFolder = std::string(VEXA_REALTILES_DIR) + "/Tilesets/Tileset";

class WebTiles : public GltfSceneTest {
protected:
    void Near() { LookFrom({0, 450, 450}, {0, 0, 0}); }

    static vexa::SceneOpenOptions Workers(unsigned threads)
    {
        vexa::SceneOpenOptions options;
        options.workerThreads = threads;
        return options;
    }

    // The near view of `location`, once every selected tile is in.
    Frame NearOf(const std::string& location, unsigned threads, vexa::SceneUpdateCounts* counts = nullptr)
    {
        return NearOf(location, Workers(threads), counts);
    }
    Frame NearOf(const std::string& location, const vexa::SceneOpenOptions& options, vexa::SceneUpdateCounts* counts)
    {
        vexa::GltfScene scene(engine().scene);
        const vexa::SceneResult opened = scene.Open(location, options);
        EXPECT_TRUE(opened.Ok()) << opened.message;
        Near();
        const vexa::SceneUpdateCounts settled = Settle(scene);
        if (counts)
            *counts = settled;
        Frame frame;
        UpdateAndRender(scene, &frame);
        return frame;
    }
};

TEST_F(WebTiles, ATilesetOverHttpDrawsAsFromItsFolder)
{
    engine().SetBackground(background);
    TileServer server(kTilesetFolder);
    ASSERT_TRUE(server.Started());
    const Frame fromFolder = NearOf(kTilesetFolder + "/tileset.json", 0);
    ASSERT_GT(fromFolder.CountDiffering(background), 1000);
    for (const unsigned threads : {0u, 1u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " workers");
        vexa::SceneUpdateCounts counts;
        const Frame fromServer = NearOf(server.Url("tileset.json"), threads, &counts);
        EXPECT_EQ(counts.loaded, 5u);
        EXPECT_EQ(counts.failed, 0u);
        EXPECT_EQ(fromServer.CountDifferingFrom(fromFolder), 0);
    }
}

TEST_F(WebTiles, ATileTheServerDoesNotHaveIsANote)
{
    const std::string folder = ::testing::TempDir() + "web-tileset-missing-tile";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kTilesetFolder, folder);
    std::filesystem::remove(folder + "/ul.b3dm");
    TileServer server(folder);
    ASSERT_TRUE(server.Started());
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(server.Url("tileset.json")).Ok());
    Near();
    const vexa::SceneUpdateCounts counts = Settle(scene);
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.loaded, 4u);
    const std::vector<std::string> notes = scene.TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("ul.b3dm"), std::string::npos) << notes[0];
}

// An HTTPS server whose certificate an authority of the host's own signed:
// the open fails while nothing vouches for it, and the tileset streams in
// as from its folder once caFile trusts the authority.
TEST_F(WebTiles, AnHttpsServerOfATrustedAuthorityDrawsAsTheFolder)
{
    engine().SetBackground(background);
    const std::string keys = ::testing::TempDir() + "web-tiles-authority";
    std::filesystem::remove_all(keys);
    std::filesystem::create_directories(keys);
    bool made = false;
    const TestAuthority authority = MakeTestAuthority(keys, made);
    ASSERT_TRUE(made);
    TileServer server(kTilesetFolder, {"--tls", authority.server});
    ASSERT_TRUE(server.Started());
    const std::string url = "https://127.0.0.1:" + server.Port() + "/tileset.json";
    const Frame fromFolder = NearOf(kTilesetFolder + "/tileset.json", 0);
    vexa::SceneOpenOptions options = Workers(2);
    const vexa::SceneResult untrusted = vexa::GltfScene(engine().scene).Open(url, options);
    EXPECT_EQ(untrusted.kind, vexa::SceneErrorKind::BadInput);
    EXPECT_NE(untrusted.message.find("SSL certificate problem"), std::string::npos) << untrusted.message;
    options.caFile = authority.authority;
    vexa::SceneUpdateCounts counts;
    const Frame fromServer = NearOf(url, options, &counts);
    EXPECT_EQ(counts.loaded, 5u);
    EXPECT_EQ(counts.failed, 0u);
    EXPECT_EQ(fromServer.CountDifferingFrom(fromFolder), 0);
}

// A server slower than the transfer timeout fails the open in one line
// naming what was asked for, as it would fail a tile, and the setting that
// bounds it: the library's field, or what the host calls it.
TEST_F(WebTiles, AServerSlowerThanTheTransferTimeoutFailsTheOpen)
{
    TileServer slow(kTilesetFolder, {"--slow", "3"});
    ASSERT_TRUE(slow.Started());
    struct Case {
        std::string name; // empty: as the library calls it
        std::string named;
    };
    const std::vector<Case> cases = {
        {"", "(SceneOpenOptions::transferTimeoutSeconds; "},
        {"the download limit in Settings", "(the download limit in Settings; "},
    };
    for (const Case& c : cases) {
        vexa::GltfScene scene(engine().scene);
        vexa::SceneOpenOptions options;
        options.transferTimeoutSeconds = 0.5;
        if (!c.name.empty())
            options.transferTimeoutName = c.name;
        const vexa::SceneResult opened = scene.Open(slow.Url("tileset.json"), options);
        EXPECT_EQ(opened.kind, vexa::SceneErrorKind::BadInput);
        EXPECT_EQ(opened.message.find(slow.Url("tileset.json") + ": has no whole answer within 0.5 s " + c.named), 0u)
            << opened.message;
        EXPECT_FALSE(scene.IsOpen());
    }
}

// Seen from the south-east, the lower right quadrant is the nearest child
// and the upper left the farthest: the parent first, then the children
// (which err alike) nearest first, whether read inside Update or by one
// worker.
TEST_F(WebTiles, TilesAreAskedForMostNeededFirst)
{
    for (const unsigned threads : {0u, 1u}) {
        SCOPED_TRACE(std::to_string(threads) + " workers");
        TileServer server(kTilesetFolder);
        ASSERT_TRUE(server.Started());
        vexa::GltfScene scene(engine().scene);
        ASSERT_TRUE(scene.Open(server.Url("tileset.json"), Workers(threads)).Ok());
        LookFrom({300, 450, 450}, {0, 0, 0});
        EXPECT_EQ(Settle(scene).loaded, 5u);
        std::vector<std::string> asked;
        std::istringstream lines(server.Requests());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind('/', 0) == 0)
                asked.push_back(line);
        ASSERT_EQ(asked.size(), 6u) << server.Requests();
        EXPECT_EQ(asked[0], "/tileset.json");
        EXPECT_EQ(asked[1], "/parent.b3dm");
        EXPECT_EQ(asked[2], "/lr.b3dm");
        EXPECT_EQ(std::set<std::string>(asked.begin() + 3, asked.begin() + 5),
                  (std::set<std::string>{"/ll.b3dm", "/ur.b3dm"}));
        EXPECT_EQ(asked[5], "/ul.b3dm");
    }
}

// One worker, a slow server: near for one update, the four children are
// asked for and the worker takes the first; far again, the three waiting
// are dropped before they are read, and the one read is not built.
TEST_F(WebTiles, RequestsForTilesNoLongerSelectedAreDropped)
{
    TileServer server(kTilesetFolder, {"--slow", "0.2"});
    ASSERT_TRUE(server.Started());
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(server.Url("tileset.json"), Workers(1)).Ok());
    LookFrom({0, 6000, 1}, {0, 0, 0});
    ASSERT_EQ(Settle(scene).loaded, 1u);
    Near();
    EXPECT_EQ(UpdateAndRender(scene).loading, 4u);
    LookFrom({0, 6000, 1}, {0, 0, 0});
    // Long enough for the worker to have read every child still asked for.
    vexa::SceneUpdateCounts counts;
    for (int i = 0; i < 100; ++i) {
        counts = UpdateAndRender(scene);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(counts.loaded, 1u);
    size_t children = 0;
    std::istringstream lines(server.Requests());
    for (std::string line; std::getline(lines, line);)
        children += line.size() > 5 && line.compare(line.size() - 5, 5, ".b3dm") == 0 && line != "/parent.b3dm";
    EXPECT_LE(children, 1u) << server.Requests();
}

// Every selected tile built in the one Update: the workers fetch them
// several at once while the render thread waits for each in turn.
TEST_F(WebTiles, EveryTileInOneUpdateIsFetchedSeveralAtOnce)
{
    engine().SetBackground(background);
    const Frame fromFolder = NearOf(kTilesetFolder + "/tileset.json", 0);
    for (const unsigned threads : {0u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " workers");
        TileServer server(kTilesetFolder, {"--slow", "0.1"});
        ASSERT_TRUE(server.Started());
        vexa::GltfScene scene(engine().scene);
        vexa::SceneOpenOptions options = Workers(threads);
        options.buildEverySelectedTile = true;
        ASSERT_TRUE(scene.Open(server.Url("tileset.json"), options).Ok());
        Near();
        const vexa::SceneUpdateCounts counts = UpdateAndRender(scene);
        EXPECT_EQ(counts.built, 5u);
        EXPECT_EQ(counts.loading, 0u);
        Frame frame;
        UpdateAndRender(scene, &frame);
        EXPECT_EQ(frame.CountDifferingFrom(fromFolder), 0);
        int most = 0;
        std::istringstream lines(server.Requests());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("in flight ", 0) == 0)
                most = std::max(most, std::stoi(line.substr(10)));
        if (threads == 0)
            EXPECT_EQ(most, 1);
        else
            EXPECT_GE(most, 2);
    }
}

TEST_F(WebTiles, ClosedWhileTransfersAreInFlightTheSceneIsAsItWas)
{
    TileServer server(kTilesetFolder, {"--slow", "0.5"});
    ASSERT_TRUE(server.Started());
    const std::set<std::string> before = SceneInventory(*engine().scene);
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(server.Url("tileset.json")).Ok());
    Near();
    // Asks for the tiles; none of them can be there yet.
    const vexa::SceneUpdateCounts counts = UpdateAndRender(scene);
    EXPECT_EQ(counts.loading, 5u);
    EXPECT_EQ(counts.built, 0u);
    scene.Close();
    EXPECT_EQ(SceneInventory(*engine().scene), before);
}

// A server that answers the tileset and stalls on its tiles, far longer
// than this test waits and within the transfer timeout: Close cuts the
// transfers the workers are waiting on, and the scene is as it was.
TEST_F(WebTiles, CloseCutsTransfersAStalledServerHolds)
{
    TileServer server(kTilesetFolder, {"--slow", "60", "--slow-only", ".b3dm"});
    ASSERT_TRUE(server.Started());
    const std::set<std::string> before = SceneInventory(*engine().scene);
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " workers");
        vexa::GltfScene scene(engine().scene);
        ASSERT_TRUE(scene.Open(server.Url("tileset.json"), Workers(threads)).Ok());
        Near();
        EXPECT_EQ(UpdateAndRender(scene).loading, 5u);
        // The workers have asked and wait for answers.
        for (int i = 0; i < 500 && server.Requests().find(".b3dm") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto start = std::chrono::steady_clock::now();
        scene.Close();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5);
        EXPECT_EQ(SceneInventory(*engine().scene), before);
    }
}

} // namespace
} // namespace vexatest
