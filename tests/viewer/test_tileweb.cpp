// Tilesets over HTTP, read from a real server on 127.0.0.1 (our handler on
// Python's http.server, TileServer.h): the picture of a tileset from a
// server is the picture from its folder, however the server sends it
// (gzip-encoded, dropping the first connections, over HTTPS with an
// authority trusted by --ca-file); a server too slow, a tile it does not
// have, the response cache serving a run without the server, and the
// references a tileset may not follow.
#include "Pictures.h"
#include "TileFixtures.h"
#include "TestAuthority.h"
#include "TileServer.h"
#include "ViewerTest.h"

#include "tiles/ContentSource.h"
#include "tiles/WebAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;
using vexatest::TileServer;

const std::string kTileset = std::string(VEXA_EXAMPLES_DIR) + "/tileset";
const std::array<int, 3> kBackground{46, 51, 61};

class TileWebTest : public ViewerTest {
protected:
    // Renders `args` to a picture of 320 x 240, the run's result in `result`.
    Picture Render(std::vector<std::string> args, ViewerResult* result = nullptr)
    {
        args.insert(args.end(), {"-o", Work("web.png"), "--size", "320x240"});
        std::filesystem::remove(Work("web.png"));
        const ViewerResult r = Run(args);
        if (result)
            *result = r;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("web.png"), picture));
        return picture;
    }

    // The run's one line on standard error, when it ended with exit code 2.
    std::string RefusedLine(const std::vector<std::string>& args)
    {
        const ViewerResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        return r.err;
    }
};

TEST_F(TileWebTest, ATilesetFromAServerDrawsAsFromItsFolder)
{
    const Picture fromFolder = Render({kTileset + "/tileset.json", "--point-size", "2", "-q"});
    struct Case {
        const char* name;
        std::vector<std::string> modes;
        const char* logged; // what the server's log must show
    };
    const std::vector<Case> cases = {
        {"plain", {}, "/external/tileset.json\n"},
        {"gzip-encoded", {"--gzip"}, "gzip-encoded /city.b3dm\n"},
        {"dropping the first three connections", {"--drop", "3"}, "/tileset.json\n/tileset.json\n/tileset.json\n/tileset.json\n"},
        {"busy (503) the first two times", {"--busy", "2"}, "/tileset.json\n/tileset.json\n/tileset.json\n"},
    };
    for (const Case& c : cases) {
        TileServer server(kTileset, c.modes);
        ASSERT_TRUE(server.Started()) << c.name;
        ViewerResult result;
        const Picture fromServer = Render({server.Url("tileset.json"), "--point-size", "2", "-q"}, &result);
        EXPECT_EQ(result.err, "") << c.name;
        EXPECT_EQ(DifferingShare(fromFolder, fromServer), 0.0) << c.name;
        EXPECT_NE(server.Requests().find(c.logged), std::string::npos) << c.name << ":\n" << server.Requests();
    }
}

// Tiles read ahead together hold no more than the run has left: each takes
// its share, and one larger than that is asked for again in its turn.
TEST_F(TileWebTest, ATileBeyondItsShareOfTheBudgetIsAskedForAgainInItsTurn)
{
    ScratchFolder folder("web-share");
    std::filesystem::copy_file(kTileset + "/city.b3dm", folder.Path("city.b3dm"));
    folder.Write("padded.b3dm", Slurp(kTileset + "/city.b3dm") + std::string(size_t(3) << 20, '\0'));
    folder.WriteJson("tileset.json", RowOfTiles({"city.b3dm", "padded.b3dm"}, 20));
    TileServer server(folder.Root().string());
    ASSERT_TRUE(server.Started());
    ViewerResult result;
    Render({server.Url("tileset.json"), "--max-bytes", "16M"}, &result);
    const std::string asked = server.Requests();
    const auto timesAsked = [&](const std::string& path) {
        size_t times = 0;
        for (size_t at = asked.find(path + "\n"); at != std::string::npos; at = asked.find(path + "\n", at + 1))
            ++times;
        return times;
    };
    EXPECT_EQ(timesAsked("/padded.b3dm"), 2u) << asked;
    EXPECT_EQ(timesAsked("/city.b3dm"), 1u) << asked;
}

// A tile's glTF names its buffer, image and shaders beside it: they come
// from the server too (a 3D Tiles 1.1 tile of the example textured box).
TEST_F(TileWebTest, TheFilesATilesGltfNamesComeFromTheServer)
{
    ScratchFolder folder("web-gltf-files");
    std::filesystem::copy(std::string(VEXA_EXAMPLES_DIR) + "/textured-box", folder.Path("box"));
    folder.WriteJson("tileset.json", {{"asset", {{"version", "1.1"}}},
                                      {"geometricError", 100},
                                      {"root", {{"boundingVolume", {{"box", {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2}}}},
                                                {"geometricError", 0},
                                                {"content", {{"uri", "box/textured-box.gltf"}}}}}});
    const Picture fromFolder = Render({folder.Path("tileset.json"), "-q"});
    TileServer server(folder.Root().string());
    ASSERT_TRUE(server.Started());
    const Picture fromServer = Render({server.Url("tileset.json"), "-q"});
    EXPECT_EQ(DifferingShare(fromFolder, fromServer), 0.0);
    EXPECT_GT(ForegroundPixels(fromServer, kBackground), size_t(320 * 240 / 20));
    for (const char* file : {"/box/textured-box.bin\n", "/box/checker.png\n", "/box/lit-texture.vert\n", "/box/lit-texture.frag\n"})
        EXPECT_NE(server.Requests().find(file), std::string::npos) << file << " not asked for:\n" << server.Requests();
}

// The tiles of a tileset on a server are asked for several at once: a slow
// server has more than one request of the run in hand.
TEST_F(TileWebTest, SeveralTilesAreInFlightAtOnce)
{
    ScratchFolder folder("web-in-flight");
    std::vector<std::string> contents;
    for (int i = 0; i < 6; ++i) {
        contents.push_back("city" + std::to_string(i) + ".b3dm");
        std::filesystem::copy_file(kTileset + "/city.b3dm", folder.Path(contents.back()));
    }
    folder.WriteJson("tileset.json", RowOfTiles(contents, 20));
    TileServer server(folder.Root().string(), {"--slow", "0.3"});
    ASSERT_TRUE(server.Started());
    Render({server.Url("tileset.json"), "-q"});
    EXPECT_NE(server.Requests().find("in flight 2\n"), std::string::npos) << server.Requests();
}

// A missing tile is left out with a note, from a folder as from a server;
// the other tile is drawn.
TEST_F(TileWebTest, AMissingTileIsANoteAndTheRestIsDrawn)
{
    ScratchFolder folder("web-missing");
    std::filesystem::copy_file(kTileset + "/city.b3dm", folder.Path("city.b3dm"));
    const std::string path = folder.WriteJson("tileset.json", RowOfTiles({"city.b3dm", "gone.b3dm"}, 20));
    TileServer server(folder.Root().string());
    ASSERT_TRUE(server.Started());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {path, "missing file \"gone.b3dm\""},
        {server.Url("tileset.json"), "\"gone.b3dm\" (" + server.Url("gone.b3dm") + ") is not on the server (HTTP 404)"},
    };
    for (const auto& c : cases) {
        ViewerResult result;
        const Picture picture = Render({c.first}, &result);
        EXPECT_NE(result.err.find("note: " + c.first + ": content of tile root/1"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.second), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("; the tile is left out\n"), std::string::npos) << result.err;
        EXPECT_GT(ForegroundPixels(picture, kBackground), size_t(320 * 240 / 20)) << c.first;
    }
    const std::string asked = server.Requests();
    size_t times = 0;
    for (size_t at = asked.find("/gone.b3dm\n"); at != std::string::npos; at = asked.find("/gone.b3dm\n", at + 1))
        ++times;
    EXPECT_EQ(times, 1u) << "a 404 is not asked again:\n" << asked;
}

// A server slower than --http-timeout, and a tile beyond --max-bytes (its
// announced length is refused before its body comes), end the run in one
// line naming what was asked for and why it stopped.
TEST_F(TileWebTest, ASlowServerAndATooLargeTileEndTheRunInOneLine)
{
    {
        TileServer slow(kTileset, {"--slow", "3"});
        ASSERT_TRUE(slow.Started());
        const std::string line = RefusedLine({slow.Url("tileset.json"), "-o", Work("slow.png"), "--http-timeout", "0.5"});
        EXPECT_EQ(line.find("vexa-gltf-view: " + slow.Url("tileset.json") + ": has no whole answer within 0.5 s "
                            "(--http-timeout; "),
                  0u)
            << line;
    }
    ScratchFolder folder("web-large");
    folder.Write("large.b3dm", std::string(size_t(2) << 20, 'b'));
    TileServer server(folder.Root().string());
    ASSERT_TRUE(server.Started());
    const std::string line = RefusedLine({server.Url("large.b3dm"), "-o", Work("large.png"), "--max-bytes", "1M"});
    EXPECT_EQ(line, "vexa-gltf-view: large.b3dm: the file (\"large.b3dm\") needs 2097152 bytes, beyond the limit of "
                    "1048576 bytes for the whole model (--max-bytes)\n");
    // Sent gzip-encoded, it is announced small, and stopped once it has grown past the limit.
    TileServer encoding(folder.Root().string(), {"--gzip"});
    ASSERT_TRUE(encoding.Started());
    const std::string grown = RefusedLine({encoding.Url("large.b3dm"), "-o", Work("large.png"), "--max-bytes", "1M"});
    EXPECT_EQ(grown, "vexa-gltf-view: large.b3dm: the file (\"large.b3dm\") needs 1048577 bytes, beyond the limit of "
                     "1048576 bytes for the whole model (--max-bytes)\n");
    EXPECT_NE(encoding.Requests().find("gzip-encoded /large.b3dm"), std::string::npos);
}

// A broken tile ends the run while the server holds the transfers of the
// tiles asked for beside it (far longer than the test waits, within
// --http-timeout): the run ends at once, in its one line, without waiting
// for them.
TEST_F(TileWebTest, ARunEndedByABrokenTileDoesNotWaitForTheTransfersBesideIt)
{
    ScratchFolder folder("web-broken-beside-held");
    folder.Write("broken.b3dm", std::string("b3dm") + std::string(40, '\0'));
    for (const char* held : {"a_held.b3dm", "b_held.b3dm"})
        std::filesystem::copy_file(kTileset + "/city.b3dm", folder.Path(held));
    folder.WriteJson("tileset.json", RowOfTiles({"broken.b3dm", "a_held.b3dm", "b_held.b3dm"}, 20));
    TileServer server(folder.Root().string(), {"--slow", "60", "--slow-only", "_held.b3dm"});
    ASSERT_TRUE(server.Started());
    const auto start = std::chrono::steady_clock::now();
    const std::string line = RefusedLine({server.Url("tileset.json"), "-o", Work("broken.png")});
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
    EXPECT_NE(line.find("broken.b3dm"), std::string::npos) << line;
    EXPECT_NE(server.Requests().find("/a_held.b3dm\n"), std::string::npos) << server.Requests();
}

// An HTTPS server whose certificate nothing vouches for (made here, signed
// by itself) is refused: peers are verified, and nothing turns that off.
TEST_F(TileWebTest, AnHttpsServerThatCannotBeVerifiedIsRefused)
{
    ScratchFolder keys("web-tls");
    const std::string pem = keys.Path("server.pem");
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                             Quoted(pem) + " -out " + Quoted(pem) + ".crt >/dev/null 2>&1 && cat " + Quoted(pem) +
                             ".crt >>" + Quoted(pem);
    ASSERT_EQ(std::system(make.c_str()), 0);
    TileServer server(kTileset, {"--tls", pem});
    ASSERT_TRUE(server.Started());
    const std::string url = "https://127.0.0.1:" + server.Port() + "/tileset.json";
    const std::string line = RefusedLine({url, "-o", Work("tls.png")});
    EXPECT_EQ(line.find("vexa-gltf-view: " + url + ": cannot be read (SSL certificate problem: self-signed certificate)"),
              0u)
        << line;
}

// A query on the tileset's URL (a tile service's access token) goes with
// every file read from its origin: its external tilesets, its tiles and
// what their glTF names, after a reference's own parameters, which keep
// their values.
TEST_F(TileWebTest, TheTilesetsQueryGoesWithEveryFileOfItsOrigin)
{
    const std::string token = "key=abc%2F1";
    TileServer server(kTileset);
    ASSERT_TRUE(server.Started());
    const Picture fromFolder = Render({kTileset + "/tileset.json", "--point-size", "2", "-q"});
    ViewerResult result;
    const Picture fromServer = Render({server.Url("tileset.json?" + token), "--point-size", "2", "-q"}, &result);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(DifferingShare(fromFolder, fromServer), 0.0);
    std::istringstream lines(server.Requests());
    size_t files = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind('/', 0) == 0) {
            ++files;
            EXPECT_EQ(line.substr(line.find('?') + 1), token) << line;
        }
    EXPECT_GE(files, 8u) << server.Requests();

    ScratchFolder folder("web-query");
    for (const char* copy : {"city.b3dm", "again.b3dm", "absolute.b3dm"})
        std::filesystem::copy_file(kTileset + "/city.b3dm", folder.Path(copy));
    TileServer own(folder.Root().string());
    ASSERT_TRUE(own.Started());
    folder.WriteJson("tileset.json", RowOfTiles({"city.b3dm?v=2", "again.b3dm?KEY=x&key=own", own.Url("absolute.b3dm")}, 20));
    Render({own.Url("tileset.json?" + token), "-q"});
    const std::vector<std::string> asked = {"/tileset.json?" + token, "/city.b3dm?v=2&" + token,
                                            "/again.b3dm?KEY=x&key=own", "/absolute.b3dm?" + token};
    for (const std::string& line : asked)
        EXPECT_NE(own.Requests().find(line + "\n"), std::string::npos) << line << " not asked for:\n" << own.Requests();
}

// An HTTPS server whose certificate an authority of the test's own signed:
// refused as any unverifiable one, and drawn as from the tileset's folder
// once --ca-file trusts that authority; a --ca-file that is not there is
// one line naming it.
TEST_F(TileWebTest, AnHttpsServerIsDrawnOnceItsAuthorityIsTrusted)
{
    ScratchFolder keys("web-tls-authority");
    bool made = false;
    const vexatest::TestAuthority authority = vexatest::MakeTestAuthority(keys.Root().string(), made);
    ASSERT_TRUE(made) << Slurp(keys.Path("openssl.log"));
    TileServer server(kTileset, {"--tls", authority.server});
    ASSERT_TRUE(server.Started());
    const std::string url = "https://127.0.0.1:" + server.Port() + "/tileset.json";
    const std::string refused = RefusedLine({url, "-o", Work("tls.png")});
    EXPECT_NE(refused.find(url + ": cannot be read (SSL certificate problem: unable to get local issuer certificate)"),
              std::string::npos)
        << refused;
    const Picture fromFolder = Render({kTileset + "/tileset.json", "--point-size", "2", "-q"});
    ViewerResult result;
    const Picture fromServer = Render({url, "--ca-file", authority.authority, "--point-size", "2", "-q"}, &result);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(DifferingShare(fromFolder, fromServer), 0.0);
    EXPECT_NE(server.Requests().find("/external/tileset.json\n"), std::string::npos) << server.Requests();
    const std::string missing = RefusedLine({url, "--ca-file", keys.Path("none.crt"), "-o", Work("tls.png")});
    EXPECT_EQ(missing.find("vexa-gltf-view: " + url + ": cannot be read ("), 0u) << missing;
    EXPECT_NE(missing.find(keys.Path("none.crt")), std::string::npos) << missing;
}

// With --cache the answers are kept, and a second run is drawn from them
// with the server gone; without the cache that run cannot reach it.
TEST_F(TileWebTest, TheCacheServesASecondRunWithTheServerStopped)
{
    ScratchFolder cache("web-cache");
    TileServer server(kTileset);
    ASSERT_TRUE(server.Started());
    const std::string url = server.Url("tileset.json");
    const Picture first = Render({url, "--cache", cache.Root().string(), "-q"});
    server.Stop();
    EXPECT_FALSE(std::filesystem::is_empty(cache.Root()));
    ViewerResult result;
    const Picture second = Render({url, "--cache", cache.Root().string(), "-q"}, &result);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(DifferingShare(first, second), 0.0);
    const std::string line = RefusedLine({url, "-o", Work("uncached.png")});
    EXPECT_NE(line.find(": cannot be reached ("), std::string::npos) << line;
}

// How long the cache reads an answer, by the answer's headers: always
// when they say nothing (as a cache that a run without the server reads),
// while max-age (less the answer's Age) or Expires (by the server's Date)
// lasts; asked for again once stale, and then answered 304 Not Modified
// where the server can tell by an ETag or a Last-Modified, the kept body
// read on; with no-store nothing is kept. Two sources on one cache folder
// are two runs.
TEST(TileWebCache, AnAnswerIsReadFromTheCacheWhileItIsFresh)
{
    struct Case {
        const char* name;
        std::vector<std::string> modes;
        bool askedAgain;
        bool notModified;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"saying nothing", {}, false, false, true},
        {"max-age an hour", {"--header", "Cache-Control: public, max-age=3600"}, false, false, true},
        {"expiring in 2100", {"--header", "Expires: Fri, 01 Jan 2100 00:00:00 GMT"}, false, false, true},
        {"max-age 0", {"--header", "Cache-Control: max-age=0"}, true, false, true},
        {"an hour, two hours old", {"--header", "Cache-Control: max-age=3600", "--header", "Age: 7200"}, true, false, true},
        {"expired in 1970", {"--header", "Expires: Thu, 01 Jan 1970 00:00:00 GMT"}, true, false, true},
        {"an Expires that is no date", {"--header", "Expires: 0"}, true, false, true},
        {"no-cache with an ETag", {"--header", "Cache-Control: no-cache", "--etag"}, true, true, true},
        {"max-age 0 with a Last-Modified", {"--header", "Cache-Control: max-age=0", "--last-modified"}, true, true, true},
        {"no-store", {"--header", "Cache-Control: no-store"}, true, false, false},
    };
    const std::string city = Slurp(kTileset + "/city.b3dm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder cache("web-cache-freshness");
        TileServer server(kTileset, c.modes);
        ASSERT_TRUE(server.Started());
        tiles::SourceSettings settings;
        settings.cacheFolder = cache.Root().string();
        for (int run = 0; run < 2; ++run) {
            const tiles::OpenedSource opened = tiles::OpenContentSource(server.Url("tileset.json"), settings);
            const std::vector<std::uint8_t> bytes = opened.source->ReadReference(
                "city.b3dm", "test", "reading", std::numeric_limits<std::uint64_t>::max(), nullptr);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), city) << "run " << run;
        }
        const std::string asked = server.Requests();
        size_t times = 0;
        std::istringstream lines(asked);
        for (std::string line; std::getline(lines, line);)
            times += line == "/city.b3dm" ? 1 : 0;
        EXPECT_EQ(times, c.askedAgain ? 2u : 1u) << asked;
        EXPECT_EQ(asked.find("not modified /city.b3dm\n") != std::string::npos, c.notModified) << asked;
        EXPECT_EQ(std::filesystem::is_empty(cache.Root()), !c.kept);
    }
}

// A tileset reaches its own folder on the server and absolute URLs of its
// origin; nothing else, however the reference is written.
TEST_F(TileWebTest, ReferencesOutsideTheTilesetsFolderOrOriginAreRefused)
{
    ScratchFolder site("web-site");
    std::filesystem::copy_file(kTileset + "/city.b3dm", site.Path("outside.b3dm"));
    std::filesystem::create_directories(site.Path("sets"));
    TileServer server(site.Root().string());
    ASSERT_TRUE(server.Started());
    struct Case {
        std::string reference;
        std::string fault; // empty: drawn
    };
    const std::vector<Case> cases = {
        {server.Url("outside.b3dm"), ""},
        {"../outside.b3dm", "URI \"../outside.b3dm\" leads outside the tileset's folder"},
        {"%2e%2E/outside.b3dm", "URI \"%2e%2E/outside.b3dm\" leads outside the tileset's folder"},
        {"a/..%2F..%2Foutside.b3dm", "URI \"a/..%2F..%2Foutside.b3dm\" leads outside the tileset's folder"},
        {"http://localhost:" + server.Port() + "/outside.b3dm",
         "URI \"http://localhost:" + server.Port() + "/outside.b3dm\" leads to another origin (http://localhost:" + server.Port() + ", not http://127.0.0.1:" + server.Port() + ")"},
        {"https://127.0.0.1:" + server.Port() + "/outside.b3dm",
         "URI \"https://127.0.0.1:" + server.Port() + "/outside.b3dm\" leads to another origin (https://127.0.0.1:"},
        {"file:///etc/hostname", "URI \"file:///etc/hostname\" has the scheme file:, not read from a web server"},
    };
    for (const Case& c : cases) {
        site.WriteJson("sets/tileset.json", RowOfTiles({c.reference}, 20));
        const std::vector<std::string> args = {server.Url("sets/tileset.json"), "-q"};
        if (c.fault.empty()) {
            const Picture picture = Render(args);
            EXPECT_GT(ForegroundPixels(picture, kBackground), size_t(320 * 240 / 20)) << c.reference;
            continue;
        }
        const std::string line = RefusedLine(args);
        EXPECT_NE(line.find(server.Url("sets/tileset.json") + ": content of tile root/0: " + c.fault), std::string::npos)
            << c.reference << "\n" << line;
    }
}

// Threads reading through one source at once each get every file whole
// (the scene's workers read so).
TEST(TileWebSource, ReadsFromSeveralThreadsAtOnce)
{
    TileServer server(kTileset, {"--gzip"});
    ASSERT_TRUE(server.Started());
    const tiles::OpenedSource opened = tiles::OpenContentSource(server.Url("tileset.json"));
    const std::vector<std::string> files = {"tileset.json", "city.b3dm", "trees.i3dm", "points.pnts", "park.cmpt",
                                            "tree.glb", "lowres.b3dm", "external/tileset.json"};
    std::vector<std::string> faults(8);
    std::vector<std::thread> readers;
    for (size_t t = 0; t < faults.size(); ++t)
        readers.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round)
                for (const std::string& file : files) {
                    const std::vector<std::uint8_t> bytes = opened.source->ReadReference(
                        file, "test", "reading", std::numeric_limits<std::uint64_t>::max(), nullptr);
                    if (std::string(bytes.begin(), bytes.end()) != Slurp(kTileset + "/" + file))
                        faults[t] += file + " differs; ";
                }
        });
    for (std::thread& reader : readers)
        reader.join();
    for (const std::string& fault : faults)
        EXPECT_EQ(fault, "");
}

// A reference's own query, with the tileset's parameters it does not name
// appended (names compared as written).
TEST(TileWebSource, TheTilesetsParametersFollowAReferencesOwn)
{
    struct Case {
        std::string own, passed, merged;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"", "?key=abc", "?key=abc"},
        {"?v=2", "", "?v=2"},
        {"?v=2", "?key=abc", "?v=2&key=abc"},
        {"?key=own", "?key=abc&v=1", "?key=own&v=1"},
        {"?key", "?key=abc", "?key"},
        {"?Key=x", "?key=abc", "?Key=x&key=abc"},
        {"?", "?key=abc", "?key=abc"},
        {"?v=2&", "?&key=abc&", "?v=2&key=abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tiles::WithParametersOf(c.own, c.passed), c.merged) << c.own << " + " << c.passed;
}

// Where references lead from the folder http://host:8080/sets/ (no
// network): inside it, or to its origin by an absolute URL; each refusal
// in words that name why.
TEST(TileWebSource, ReferencesResolveInsideTheFolderOrTheOrigin)
{
    const std::optional<tiles::WebAddress> folder = tiles::ParseWebAddress("http://Host:8080/sets/");
    ASSERT_TRUE(folder);
    struct Case {
        std::string reference;
        std::string url;   // where it leads; empty: refused
        std::string fault; // the refusal's words
    };
    const std::vector<Case> cases = {
        {"a.b3dm", "http://host:8080/sets/a.b3dm", ""},
        {"tiles/./b/../a.b3dm?v=2#top", "http://host:8080/sets/tiles/a.b3dm?v=2", ""},
        {"a%20b.b3dm", "http://host:8080/sets/a%20b.b3dm", ""},
        {"HTTP://host:8080/other/x.b3dm", "http://host:8080/other/x.b3dm", ""},
        {"http://host/x.b3dm", "", "leads to another origin (http://host:80, not http://host:8080)"},
        {"http://host:8080/../x.b3dm", "", "is not a URL that can be read"},
        {"//host:8080/x.b3dm", "http://host:8080/x.b3dm", ""},
        {"/x.b3dm", "http://host:8080/x.b3dm", ""},
        {"../x.b3dm", "", "leads outside the tileset's folder"},
        {"%2E%2E/x.b3dm", "", "leads outside the tileset's folder"},
        {"a/%2e%2e/%2e%2e/x.b3dm", "", "leads outside the tileset's folder"},
        {"http://host:8080@other:8080/x.b3dm", "", "leads to another origin (http://other:8080, not http://host:8080)"},
        {"https://host:8080/x.b3dm", "", "leads to another origin (https://host:8080, not http://host:8080)"},
        {"file:///etc/passwd", "", "has the scheme file:, not read from a web server"},
        {"ftp://host:8080/x.b3dm", "", "has the scheme ftp:, not read from a web server"},
        {"a%zz.b3dm", "", "has a broken percent escape"},
        {"?only=query", "", "names no file"},
    };
    for (const Case& c : cases) {
        std::string fault;
        const std::optional<tiles::WebAddress> to = tiles::ResolveWithin(*folder, c.reference, fault);
        EXPECT_EQ(to ? to->Text() : std::string(), c.url) << c.reference;
        EXPECT_EQ(fault, c.fault) << c.reference;
    }
}

} // namespace

#endif
