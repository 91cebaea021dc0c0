// Camera flights (--fly): the camera flies a path over a tileset or a model
// opened through the scene library, one picture a frame; the last frame is
// the picture of the last key's camera once every tile it selects is in; the
// flight's figures with --timings; a broken path is one line.
#include "Pictures.h"
#include "TileServer.h"
#include "ViewerTest.h"

#include "tiles/Selection.h"
#include "tiles/Tileset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kTileset = std::string(VEXA_TEST_DATA_DIR) + "/realtiles/Tilesets/Tileset/tileset.json";
const std::string kBox = std::string(VEXA_REALFILES_DIR) + "/Box/Box.gltf";

using Point = std::array<double, 3>;

struct Key {
    double time;
    Point position, target;
};

std::string PathJson(const std::vector<Key>& keys)
{
    std::string json = "{\"keys\": [";
    for (const Key& k : keys) {
        char key[320];
        std::snprintf(key, sizeof key, "%s{\"time\": %.17g, \"position\": [%.17g, %.17g, %.17g], \"target\": [%.17g, %.17g, %.17g]}",
                      &k == &keys.front() ? "" : ", ", k.time, k.position[0], k.position[1], k.position[2],
                      k.target[0], k.target[1], k.target[2]);
        json += key;
    }
    return json + "]}";
}

// Keys placed in the scene's frame, written in the tileset's own
// coordinates (earth-centred here), as a flight over it is written.
std::vector<Key> InTilesetCoordinates(const std::string& tileset, std::vector<Key> keys)
{
    const tiles::Tileset read = tiles::ReadTileset(tileset, nullptr);
    const gltf::Matrix toTileset = tiles::InverseRigid(tiles::ViewerFrameOf(read));
    for (Key& k : keys) {
        k.position = gltf::TransformPoint(toTileset, k.position);
        k.target = gltf::TransformPoint(toTileset, k.target);
    }
    return keys;
}

// The camera a frame's note names: "wrote FILE (camera at X,Y,Z, looking at X,Y,Z)".
struct Noted {
    std::string position, target;
};

Noted NotedCamera(const std::string& err, const std::string& file)
{
    const std::string opening = "wrote " + file + " (camera at ", between = ", looking at ";
    const size_t at = err.find(opening);
    if (at == std::string::npos)
        return {};
    const size_t eye = at + opening.size(), comma = err.find(between, eye);
    const size_t target = comma + between.size();
    return {err.substr(eye, comma - eye), err.substr(target, err.find(')', target) - target)};
}

Point Coordinates(const std::string& text)
{
    Point p{};
    std::sscanf(text.c_str(), "%lf,%lf,%lf", &p[0], &p[1], &p[2]);
    return p;
}

// A figure of --timings: "timings: NAME   VALUE ...", NAME padded to its column.
double Figure(const std::string& err, const std::string& name)
{
    const std::string opening = "timings: " + name + "  ";
    const size_t at = err.find(opening);
    return at == std::string::npos ? -1 : std::atof(err.c_str() + at + opening.size());
}

std::vector<std::string> PicturesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FlightTest : public ViewerTest {
protected:
    std::string WritePath(const std::string& text)
    {
        std::ofstream(Work("flight.json"), std::ios::binary) << text;
        return Work("flight.json");
    }

    // From far above the tileset (its parent tile alone) down to where its
    // four children are added, in the scene's frame (about 400 m across,
    // its centre at the origin).
    std::string FarToNear()
    {
        return WritePath(PathJson(InTilesetCoordinates(
            kTileset, {{0, {0, 6000, 600}, {0, 0, 0}}, {4, {0, 450, 450}, {0, 0, 0}}})));
    }

    ViewerResult Fly(const std::string& input, const std::vector<std::string>& more)
    {
        std::vector<std::string> args = {input, "--fly", Work("flight.json"), "-o", Work("fly.png"), "--size", "160x120"};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
};

TEST_F(FlightTest, TheLastFrameIsThePictureOfTheLastKeysCameraWithEveryTileIn)
{
    FarToNear();
    const ViewerResult flown = Fly(kTileset, {"--frames", "4", "--timings"});
    ASSERT_EQ(flown.exitCode, 0) << flown.err;
    EXPECT_EQ(PicturesIn(WorkFolder().Root()),
              (std::vector<std::string>{"fly-000.png", "fly-001.png", "fly-002.png", "fly-003.png"}));
    const Noted last = NotedCamera(flown.err, Work("fly-003.png"));
    ASSERT_FALSE(last.position.empty()) << flown.err;
    const Point eye = Coordinates(last.position), target = Coordinates(last.target);
    for (size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(eye[axis], (Point{0, 450, 450})[axis], 1e-3) << last.position;
        EXPECT_NEAR(target[axis], 0, 1e-3) << last.target;
    }

    const ViewerResult alone = Run({kTileset, "-o", Work("alone.png"), "--size", "160x120", "-q",
                                    "--camera-position", last.position, "--camera-target", last.target});
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    Picture far, flownLast, placed;
    ASSERT_TRUE(LoadPng(Work("fly-000.png"), far));
    ASSERT_TRUE(LoadPng(Work("fly-003.png"), flownLast));
    ASSERT_TRUE(LoadPng(Work("alone.png"), placed));
    EXPECT_LE(DifferingShare(flownLast, placed), kDifferingShare);
    const std::array<int, 3> background{46, 51, 61};
    EXPECT_LT(ForegroundPixels(far, background) * 2, ForegroundPixels(flownLast, background)) << "the camera comes near";

    // The parent far away, its four children added near; none unloaded
    // within the default budget.
    EXPECT_EQ(Figure(flown.err, "tiles loaded"), 5) << flown.err;
    EXPECT_EQ(Figure(flown.err, "tiles unloaded"), 0) << flown.err;
    EXPECT_GE(Figure(flown.err, "frames"), 4) << flown.err;
    for (const char* figure : {"frame median", "frame p95", "frame worst", "peak memory"})
        EXPECT_GT(Figure(flown.err, figure), 0) << figure << "\n" << flown.err;
    EXPECT_LE(Figure(flown.err, "frame median"), Figure(flown.err, "frame p95"));
    EXPECT_LE(Figure(flown.err, "frame p95"), Figure(flown.err, "frame worst"));
}

// Near, then far again: within the default budget every tile loaded stays
// (hidden); within none, every tile but the parent shown far away goes.
// The camera stays near for nineteen frames in twenty, long enough for the
// children to come in from the worker threads.
TEST_F(FlightTest, TilesNoLongerSelectedAreUnloadedPastTheMemoryBudget)
{
    WritePath(PathJson(InTilesetCoordinates(
        kTileset, {{0, {0, 450, 450}, {0, 0, 0}}, {1.9, {0, 450, 450}, {0, 0, 0}}, {2, {0, 6000, 600}, {0, 0, 0}}})));
    struct Case {
        std::vector<std::string> budget;
        bool unloads;
    };
    for (const Case& c : std::vector<Case>{{{}, false}, {{"--memory-budget", "0"}, true}}) {
        std::vector<std::string> args = {"--frames", "200", "--timings", "--last-frame"};
        args.insert(args.end(), c.budget.begin(), c.budget.end());
        const ViewerResult flown = Fly(kTileset, args);
        ASSERT_EQ(flown.exitCode, 0) << flown.err;
        const double loaded = Figure(flown.err, "tiles loaded"), unloaded = Figure(flown.err, "tiles unloaded");
        EXPECT_GE(loaded, 2) << flown.err;
        EXPECT_EQ(unloaded, c.unloads ? loaded - 1 : 0) << flown.err;
    }
}

TEST_F(FlightTest, LastFrameWritesOnlyTheLastPictureAsTheOutput)
{
    FarToNear();
    const ViewerResult all = Fly(kTileset, {"--frames", "3", "-q"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    std::filesystem::rename(Work("fly-002.png"), Work("all-last.dat"));
    for (const char* frame : {"fly-000.png", "fly-001.png"})
        std::filesystem::remove(Work(frame));
    const ViewerResult last = Fly(kTileset, {"--frames", "3", "--last-frame"});
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(PicturesIn(WorkFolder().Root()), (std::vector<std::string>{"fly.png"}));
    EXPECT_FALSE(NotedCamera(last.err, Work("fly.png")).position.empty()) << last.err;
    Picture one, ofAll;
    ASSERT_TRUE(LoadPng(Work("fly.png"), one));
    ASSERT_TRUE(LoadPng(Work("all-last.dat"), ofAll));
    EXPECT_LE(DifferingShare(one, ofAll), kDifferingShare);
}

// A tileset on a web server (a real one on 127.0.0.1) is flown as from its
// folder: the last frame is the same picture, its tiles fetched.
TEST_F(FlightTest, AFlightOverATilesetOnAWebServerEndsAsOverItsFolder)
{
    vexatest::TileServer server(std::filesystem::path(kTileset).parent_path().string());
    ASSERT_TRUE(server.Started());
    FarToNear();
    const ViewerResult web = Fly(server.Url("tileset.json"), {"--frames", "3", "--last-frame", "-q"});
    ASSERT_EQ(web.exitCode, 0) << web.err;
    std::filesystem::rename(Work("fly.png"), Work("web.dat"));
    const ViewerResult folder = Fly(kTileset, {"--frames", "3", "--last-frame", "-q"});
    ASSERT_EQ(folder.exitCode, 0) << folder.err;
    Picture fromWeb, fromFolder;
    ASSERT_TRUE(LoadPng(Work("web.dat"), fromWeb));
    ASSERT_TRUE(LoadPng(Work("fly.png"), fromFolder));
    EXPECT_LE(DifferingShare(fromWeb, fromFolder), kDifferingShare);
    for (const char* tile : {"parent.b3dm", "ll.b3dm", "lr.b3dm", "ul.b3dm", "ur.b3dm"})
        EXPECT_NE(server.Requests().find(tile), std::string::npos) << tile << "\n" << server.Requests();
}

// Near, where the children are asked for, then far, where the parent alone
// is selected: the flight is over while the server (which stalls on two
// children far longer than the test waits) still holds their transfers,
// and the run ends without waiting for them.
TEST_F(FlightTest, AFlightEndsWithoutWaitingForTransfersAServerHolds)
{
    vexatest::TileServer server(std::filesystem::path(kTileset).parent_path().string(),
                                {"--slow", "60", "--slow-only", "r.b3dm"});
    ASSERT_TRUE(server.Started());
    WritePath(PathJson(InTilesetCoordinates(kTileset, {{0, {0, 450, 450}, {0, 0, 0}}, {4, {0, 6000, 600}, {0, 0, 0}}})));
    const auto start = std::chrono::steady_clock::now();
    const ViewerResult flown = Fly(server.Url("tileset.json"), {"--frames", "2", "--last-frame", "-q"});
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
    EXPECT_EQ(flown.exitCode, 0) << flown.err;
    EXPECT_NE(server.Requests().find("r.b3dm\n"), std::string::npos) << server.Requests();
}

// Frames evenly over the path, or at a rate with the path's end as the
// last; a model's path is in its own coordinates.
TEST_F(FlightTest, FramesComeEvenlyOrAtTheirRateAndEndAtTheLastKey)
{
    struct Case {
        std::vector<std::string> args;
        double duration;
        size_t frames;
    };
    const std::vector<Case> cases = {
        {{"--frames", "3"}, 1.2, 3},
        {{"--frames", "1"}, 1.2, 1},
        {{"--fps", "2"}, 1.5, 4}, // 0, 0.5, 1, 1.5
        {{"--fps", "2"}, 1.2, 4}, // 0, 0.5, 1, 1.2
        {{"--fps", "30"}, 0, 1},  // one key: the camera stands still
    };
    for (const Case& c : cases) {
        for (const std::string& old : PicturesIn(WorkFolder().Root()))
            std::filesystem::remove(Work(old));
        std::vector<Key> keys = {{0, {0, 0, 6}, {0, 0, 0}}};
        if (c.duration > 0)
            keys.push_back({c.duration, {3, 2, 3}, {0, 0, 0}});
        WritePath(PathJson(keys));
        std::vector<std::string> args = c.args;
        args.push_back("-q");
        const ViewerResult flown = Fly(kBox, args);
        ASSERT_EQ(flown.exitCode, 0) << c.args[0] << " " << c.args[1] << ": " << flown.err;
        ASSERT_EQ(PicturesIn(WorkFolder().Root()).size(), c.frames) << c.args[0] << " " << c.args[1];
        const std::string last = c.frames == 1 ? "fly-000.png" : "fly-00" + std::to_string(c.frames - 1) + ".png";
        Picture flownLast;
        ASSERT_TRUE(LoadPng(Work(last), flownLast));
        const Key& end = keys.back();
        const auto text = [](const Point& p) {
            char out[96];
            std::snprintf(out, sizeof out, "%.17g,%.17g,%.17g", p[0], p[1], p[2]);
            return std::string(out);
        };
        const ViewerResult alone = Run({kBox, "-o", Work("alone.out.png"), "--size", "160x120", "-q",
                                        "--camera-position", text(end.position), "--camera-target", text(end.target)});
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        Picture placed;
        ASSERT_TRUE(LoadPng(Work("alone.out.png"), placed));
        EXPECT_LE(DifferingShare(flownLast, placed), kDifferingShare) << c.args[0] << " " << c.args[1];
    }
}

TEST_F(FlightTest, ABrokenPathOrAWrongCountIsOneLine)
{
    const std::string good = R"({"keys": [{"time": 0, "position": [0, 0, 6], "target": [0, 0, 0]}]})";
    struct Case {
        const char* path; // null: no file
        std::vector<std::string> args;
        int exitCode;
        std::string message; // after "vexa-gltf-view: "
    };
    const std::string file = Work("flight.json");
    const std::vector<Case> cases = {
        {nullptr, {"--frames", "2"}, 2, file + ": the camera path cannot be read"},
        {"{\"keys\": [", {"--frames", "2"}, 2, file + ": the camera path is not JSON (at byte 11)"},
        {"[]", {"--frames", "2"}, 2, file + ": the camera path needs \"keys\", a list of {\"time\", \"position\", \"target\"}"},
        {"{\"keys\": []}", {"--frames", "2"}, 2, file + ": the camera path has no keys"},
        {"{\"keys\": [7]}", {"--frames", "2"}, 2, file + ": keys[0]: is not an object with \"time\", \"position\" and \"target\""},
        {R"({"keys": [{"time": 1e999, "position": [0, 0, 6], "target": [0, 0, 0]}]})", {"--frames", "2"}, 2,
         file + ": the camera path holds a number beyond a double's range"},
        {R"({"keys": [{"time": "0", "position": [0, 0, 6], "target": [0, 0, 0]}]})", {"--frames", "2"}, 2,
         file + ": keys[0]: \"time\" needs a finite number"},
        {R"({"keys": [{"time": 0, "position": [0, 6], "target": [0, 0, 0]}]})", {"--frames", "2"}, 2,
         file + ": keys[0]: \"position\" needs three finite numbers [X, Y, Z]"},
        {R"({"keys": [{"time": 0, "position": [0, 0, 6], "target": [0, null, 0]}]})", {"--frames", "2"}, 2,
         file + ": keys[0]: \"target\" needs three finite numbers [X, Y, Z]"},
        {R"({"keys": [{"time": 0, "position": [0, 0, 6], "target": [0, 0, 6]}]})", {"--frames", "2"}, 2,
         file + ": keys[0]: the camera stands at its target"},
        {R"({"keys": [{"time": 2, "position": [0, 0, 6], "target": [0, 0, 0]},
                      {"time": 2, "position": [0, 0, 5], "target": [0, 0, 0]}]})", {"--frames", "2"}, 2,
         file + ": keys[1]: its time 2 is not after keys[0]'s 2"},
        {good.c_str(), {"--frames", "0"}, 1,
         "option --frames needs a whole number of frames from 1 to 1000000000, not \"0\" (see --help)"},
        {good.c_str(), {}, 1, "option --fly needs one of --frames N and --fps F (see --help)"},
        {good.c_str(), {"--frames", "2", "--fps", "2"}, 1, "option --fly needs one of --frames N and --fps F (see --help)"},
        {good.c_str(), {"--fps", "0"}, 1, "option --fps needs a number of frames a second above 0, up to 1000, not \"0\" (see --help)"},
        {good.c_str(), {"--frames", "2", "--memory-budget", "12X"}, 1,
         "option --memory-budget needs a byte count (suffixes K, M, G), not \"12X\" (see --help)"},
        {good.c_str(), {"--frames", "2", "--orbit", "4"}, 1, "option --orbit does not go with --fly (see --help)"},
        {good.c_str(), {"--frames", "2", "--window"}, 1, "option --window does not go with --fly (see --help)"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.path)
            WritePath(c.path);
        const ViewerResult r = Fly(kBox, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message << "\n" << r.err;
        EXPECT_EQ(r.err, "vexa-gltf-view: " + c.message + "\n");
        EXPECT_TRUE(PicturesIn(WorkFolder().Root()).empty()) << c.message;
    }
    // Without a flight, its options are usage errors.
    for (const auto& [option, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--last-frame"}, "option --last-frame goes with --fly (see --help)"},
             {{"--fps", "2"}, "option --fps goes with --fly (see --help)"},
             {{"--memory-budget", "1M"}, "option --memory-budget goes with --window or --fly (see --help)"},
             {{"--frames", "2"}, "option --frames goes with --window or --fly (see --help)"}}) {
        std::vector<std::string> args = {kBox, "-o", Work("fly.png")};
        args.insert(args.end(), option.begin(), option.end());
        const ViewerResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1) << option[0];
        EXPECT_EQ(r.err, "vexa-gltf-view: " + message + "\n");
    }
}

} // namespace

#endif
