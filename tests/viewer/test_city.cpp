// The generated city at a small size (three levels, 21 tiles): its tree as
// the tileset reader takes it, every tile's boxes inside its volume, the
// flight over it, its picture from the viewer through the tileset road, and
// the same bytes from its HTTP server as from its folder.
#include "CameraPathFile.h"
#include "CityServer.h"
#include "HttpGet.h"
#include "Pictures.h"
#include "TileFixtures.h"
#include "ViewerTest.h"

#include "gltf/Accessors.h"
#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"
#include "gltf/Transforms.h"
#include "tiles/Selection.h"
#include "tiles/TileContent.h"
#include "tiles/Tileset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace viewertest;
using tiles::Vec3;
using Triangle = std::array<Vec3, 3>;

// Passed to the generator and the server and used to tell leaves from inner tiles. Three levels
// make 1 + 4 + 16 = 21 tiles; the literal counts and the refused paths below rest on that, so they
// change together.
constexpr int kLevels = 3;
// Slack on each side in Bounds::Holds: a corner 0.0005 past the maximum still counts as inside,
// one 0.002 past it does not.
constexpr double kTolerance = 1e-3;

// The city's folder, written once for every test here.
const ScratchFolder& CityFolder()
{
    // The statics are set up in this order on the first call, so the folder exists when the
    // generator writes into it, and it stays until the process ends.
    static const ScratchFolder folder("city");
    static const int written = std::system((Quoted(VEXA_EXAMPLES_GENERATOR) + " --city " +
                                            Quoted(folder.Root().string()) + " --levels " + std::to_string(kLevels))
                                               .c_str());
    // Checked on every call, not just the first, so after a failed generation each test that asks
    // for the folder fails.
    EXPECT_EQ(written, 0);
    return folder;
}

std::string CityPath(const std::string& relative)
{
    return CityFolder().Path(relative);
}

// A tile's triangles in the tileset's coordinates: the glTF's nodes, turned
// Z up, moved by RTC_CENTER and the tile's transforms.
std::vector<Triangle> TileTriangles(const tiles::Tile& tile)
{
    const tiles::Bytes bytes = ReadBytes(CityPath(tile.content));
    const tiles::TileContent content = tiles::ReadTile(tiles::ByteView(bytes), tile.content);
    EXPECT_TRUE(content.batched) << tile.content;
    // EXPECT_TRUE does not stop the function, and an ASSERT cannot be used where a value is
    // returned, so this return keeps the lines below from reading a missing model.
    if (!content.batched)
        return {};
    const gltf::Model model = gltf::LoadModelFromBytes(content.batched->glb, tile.content, CityFolder().Root().string());
    const Vec3 rtc = content.batched->rtcCenter.value_or(Vec3{0, 0, 0});
    std::vector<Triangle> triangles;
    // A mesh that several nodes place adds its triangles once for each of them.
    for (const gltf::PlacedNode& placed : gltf::PlaceScene(model))
        for (const std::string& meshId : placed.node->meshes)
            for (const gltf::Primitive& primitive : model.meshes.Find(meshId)->primitives) {
                const gltf::AttributeStream positions = gltf::ReadAttribute(model, primitive, "POSITION");
                const std::vector<std::uint32_t> indices =
                    gltf::ReadIndices(model, *model.accessors.Find(primitive.indices));
                const auto place = [&](std::uint32_t v) {
                    // The node's transform works in the glTF's own Y-up axes, so it comes before
                    // the turn.
                    const Vec3 p = gltf::TransformPoint(placed.world, {positions.At(v, 0), positions.At(v, 1),
                                                                       positions.At(v, 2)});
                    // The turn takes (x, y, z) to (x, -z, y): (1, 2, 3) becomes (1, -3, 2).
                    // RTC_CENTER is in the turned axes, so it is added after the turn and before
                    // the tile's transform.
                    return gltf::TransformPoint(tile.world, {p[0] + rtc[0], -p[2] + rtc[1], p[1] + rtc[2]});
                };
                // Takes the indices as a plain triangle list; one or two left at the end are
                // dropped.
                for (size_t i = 0; i + 2 < indices.size(); i += 3)
                    triangles.push_back({place(indices[i]), place(indices[i + 1]), place(indices[i + 2])});
            }
    return triangles;
}

struct Bounds {
    Vec3 min, max;

    bool Holds(const Vec3& p) const
    {
        for (int c = 0; c < 3; ++c)
            if (p[c] < min[c] - kTolerance || p[c] > max[c] + kTolerance)
                return false;
        return true;
    }
};

// The axis-aligned bounds of a box volume (centre, then three half axes).
Bounds BoundsOf(const tiles::Tile& tile)
{
    // The numbers are used as the reader gives them; no transform is applied here.
    EXPECT_EQ(tile.volume.kind, tiles::BoundingVolume::Kind::Box) << tile.id;
    const std::vector<double>& v = tile.volume.values;
    Bounds b;
    for (int c = 0; c < 3; ++c) {
        // The furthest a box corner gets from the centre along this axis. Half axes (8,0,0),
        // (0,8,0) and (0,0,5) reach 8, 8 and 5, so a centre height of 5 gives 0 to 10. A turned
        // box gets the upright box around it.
        const double reach = std::abs(v[3 + c]) + std::abs(v[6 + c]) + std::abs(v[9 + c]);
        b.min[c] = v[c] - reach;
        b.max[c] = v[c] + reach;
    }
    return b;
}

void ForEachTile(const tiles::Tile& tile, int depth, const std::function<void(const tiles::Tile&, int)>& visit)
{
    // A parent is visited before its children; the caller gives the root's depth, 0 in these
    // tests.
    visit(tile, depth);
    for (const tiles::Tile& child : tile.children)
        ForEachTile(child, depth + 1, visit);
}

TEST(CityTileset, EveryTileLiesInItsVolumeWhichItsParentHoldsAndIsCoarserThanItsChildren)
{
    const tiles::Tileset set = tiles::ReadTileset(CityPath("tileset.json"));
    EXPECT_EQ(set.tileCount, 21u);
    ForEachTile(set.root, 0, [&](const tiles::Tile& tile, int depth) {
        EXPECT_EQ(tile.refine, tiles::Refine::Replace) << tile.id;
        // A failed ASSERT leaves only this visit; the walk still goes on to the tile's children.
        ASSERT_FALSE(tile.content.empty()) << tile.id;
        const Bounds volume = BoundsOf(tile);
        const std::vector<Triangle> triangles = TileTriangles(tile);
        // A box has 12 triangles, so 16 x 16 of them make 3072; strictly more than that leaves
        // room for the slab.
        EXPECT_GT(triangles.size(), 12u * 16 * 16) << tile.id << ": a ground slab and 16 x 16 boxes";
        // Counted first and checked once, so a bad tile gives one failure and not one for each
        // corner. A vertex shared by several triangles counts for each.
        size_t outside = 0;
        for (const Triangle& t : triangles)
            for (const Vec3& p : t)
                outside += volume.Holds(p) ? 0 : 1;
        EXPECT_EQ(outside, 0u) << tile.id << ": corners outside the volume, which a camera would cull";
        // The root has depth 0, so the leaves are at depth kLevels - 1, here 2.
        if (depth + 1 == kLevels) {
            EXPECT_TRUE(tile.children.empty()) << tile.id;
            EXPECT_EQ(tile.geometricError, 0) << tile.id;
            return;
        }
        ASSERT_EQ(tile.children.size(), 4u) << tile.id;
        for (const tiles::Tile& child : tile.children) {
            EXPECT_LT(child.geometricError, tile.geometricError) << child.id;
            const Bounds inner = BoundsOf(child);
            // Both bounds are axis-aligned, so holding the two extreme corners means holding the
            // whole box.
            EXPECT_TRUE(volume.Holds(inner.min) && volume.Holds(inner.max)) << child.id << " reaches out of " << tile.id;
        }
    });
}

// Whether a vertical ray up from `p` crosses the triangle (in x, y, above p).
bool RayUpCrosses(const Vec3& p, const Triangle& t)
{
    // Twice the signed area of a, b and p in x and y; its sign tells on which side of the line
    // from a to b the point lies.
    const auto edge = [&](const Vec3& a, const Vec3& b) {
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
    };
    const double e0 = edge(t[0], t[1]), e1 = edge(t[1], t[2]), e2 = edge(t[2], t[0]);
    // Both signs are accepted, so faces turned up and down both count. A vertical face has no area
    // from above and its three values sum to zero, so it never passes and the division below is
    // never by zero.
    const bool inside = (e0 > 0 && e1 > 0 && e2 > 0) || (e0 < 0 && e1 < 0 && e2 < 0);
    if (!inside)
        return false;
    const double area = e0 + e1 + e2;
    // Each corner is weighted by the edge opposite it. For corners (0,0,10), (4,0,10), (0,4,14)
    // and p at (1,1), e0, e1 and e2 are 4, 8 and 4, so z = (80 + 40 + 56) / 16 = 11.
    const double z = (e1 * t[0][2] + e2 * t[1][2] + e0 * t[2][2]) / area;
    return z > p[2];
}

TEST(CityFlight, TakesOffAboveTheCityAndComesDownIntoAStreetWithoutEnteringABuilding)
{
    const viewer::CameraPath flight = viewer::ReadCameraPath(CityPath("flight.json"));
    const viewer::CameraKey first = flight.At(flight.Start()), last = flight.At(flight.End());
    const tiles::Tileset set = tiles::ReadTileset(CityPath("tileset.json"));
    const Bounds city = BoundsOf(set.root);
    EXPECT_GT(first.position[2], city.max[2]) << "it takes off above the highest roof";
    // The target's height is replaced by 0, so this is about x and y.
    EXPECT_TRUE(city.Holds({first.target[0], first.target[1], 0})) << "looking at the city";
    EXPECT_LT(last.position[2], 3) << "it ends at street level";
    EXPECT_TRUE(city.Holds(last.position)) << "inside the city";

    // The leaves' boxes hold the buildings themselves: a point inside one
    // sees an odd number of its faces straight above it (the ground slab
    // lies below the street-level eye).
    std::vector<std::pair<Bounds, std::vector<Triangle>>> leaves;
    // The leaves are read once here, since loading every tile again for each moment of the flight
    // would be slow.
    ForEachTile(set.root, 0, [&](const tiles::Tile& tile, int depth) {
        if (depth + 1 == kLevels)
            leaves.emplace_back(BoundsOf(tile), TileTriangles(tile));
    });
    // Keyed by position, so a camera standing still inside a building counts as one entry.
    std::map<std::string, int> entered;
    for (double time = flight.Start(); time <= flight.End(); time += 0.05) {
        const Vec3 eye = flight.At(time).position;
        for (const auto& leaf : leaves) {
            // The eye's height is replaced by the leaf's lowest, so only x and y decide. This
            // skips the triangles of leaves that the eye is not over or under.
            if (!leaf.first.Holds({eye[0], eye[1], leaf.first.min[2]}))
                continue;
            size_t crossings = 0;
            for (const Triangle& t : leaf.second)
                crossings += RayUpCrosses(eye, t) ? 1 : 0;
            // A closed box wholly above the eye adds two crossings, its bottom and its top, while
            // one around the eye adds only its top. Hence an odd count means inside.
            if (crossings % 2 == 1)
                ++entered[std::to_string(eye[0]) + "," + std::to_string(eye[1]) + "," + std::to_string(eye[2])];
        }
    }
    // The message is built only when the check fails, so begin() is not read from an empty map.
    EXPECT_TRUE(entered.empty()) << entered.size() << " moments inside a building, first at " << entered.begin()->first;
}

class CityPicture : public ViewerTest {
protected:
    // The viewer's picture of the city's tileset at `input`, on white.
    Picture Draw(const std::string& input, const std::string& name, ViewerResult& run)
    {
        // The result goes back through `run` so that the caller can also check what the viewer
        // printed.
        run = Run({input, "-o", Work(name), "--size", "320x240", "--background", "1,1,1"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work(name), picture)) << name;
        return picture;
    }
};

TEST_F(CityPicture, TheViewerDrawsTheCityThroughItsTileset)
{
    ViewerResult run;
    const Picture picture = Draw(CityPath("tileset.json"), "city.png", run);
    // The bracket makes this match a count of exactly one, not one that ends in 1, such as 21.
    EXPECT_EQ(run.out.find("(1 tiles"), std::string::npos) << "the fitted view refines below the root: " << run.out;
    // At 320 x 240 there are 76800 pixels, so more than 15360 must differ from the white
    // background.
    const double share = double(ForegroundPixels(picture, {255, 255, 255})) / double(picture.width * picture.height);
    EXPECT_GT(share, 0.2) << "the city fills much of its fitted view";
}

TEST_F(CityPicture, TheViewerDrawsTheCityFromItsServerAsFromItsFolder)
{
    // Has the same number of levels as the folder, and lives to the end of the test so that it can
    // answer the viewer's requests.
    const CityServer server(kLevels);
    ASSERT_GT(server.Port(), 0) << "the server did not start";
    ViewerResult fromFolder, fromServer;
    const Picture folder = Draw(CityPath("tileset.json"), "folder.png", fromFolder);
    const Picture served =
        Draw("http://127.0.0.1:" + std::to_string(server.Port()) + "/tileset.json", "served.png", fromServer);
    // Stops here on a different size, so the share below is only taken between pictures of one
    // size.
    ASSERT_EQ(served.rgb.size(), folder.rgb.size());
    EXPECT_LE(DifferingShare(served, folder), kDifferingShare);
}

TEST(CityServer, ServesTheBytesOfTheFolderAndNothingElse)
{
    const CityServer server(kLevels);
    ASSERT_GT(server.Port(), 0) << "the server did not start";
    // Without this count, an empty folder would pass the loop with nothing compared.
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CityFolder().Root())) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), CityFolder().Root()).string();
        const HttpAnswer answer = HttpGet(server.Port(), "/" + relative);
        EXPECT_EQ(answer.status, 200) << relative;
        const tiles::Bytes expected = ReadBytes(entry.path().string());
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not two whole
        // binary files.
        EXPECT_TRUE(answer.body == std::string(expected.begin(), expected.end())) << relative << " differs";
        ++compared;
    }
    // Exact, so a stray file in the folder fails as well as a lost one.
    EXPECT_EQ(compared, 23u) << "the tileset, the flight and 21 tiles";
    // Near misses of real names: a level past the last (they run 0 to 2), a column or row past the
    // last of four, a leading zero, a trailing part, a step upwards, an added suffix and an
    // encoded line break.
    for (const char* path : {"/", "/tiles/3/0/0.b3dm", "/tiles/2/4/0.b3dm", "/tiles/02/0/0.b3dm", "/tiles/0/0/0.b3dm/x",
                             "/../tileset.json", "/tiles/1/0/0.b3dm.gz", "/tileset.json%0Aflight.json"})
        EXPECT_EQ(HttpGet(server.Port(), path).status, 404) << path;
    EXPECT_EQ(HttpGet(server.Port(), "/tiles/1/1/0.b3dm?x=1").status, 200) << "a query names the same file";
}

TEST(CityServer, ACityTheGeneratorRefusesIsOneLineAndNoServer)
{
    const ScratchFolder folder("city-server-refused");
    // The server is no program of ours: it runs without what a sanitizer
    // run preloads into the tests.
    const ViewerResult run =
        RunProgram("/usr/bin/env",
                   {"-u", "LD_PRELOAD", "/usr/bin/python3", VEXA_CITY_SERVER_SCRIPT, "--generator",
                    VEXA_EXAMPLES_GENERATOR, "--levels", "12", "--port-file", folder.Path("port")},
                   folder.Root().string(), folder.Root().string());
    EXPECT_EQ(run.exitCode, 2);
    // The whole of standard error is compared, so a Python traceback or a second line would fail
    // here.
    EXPECT_EQ(run.err, "vexa-gltf-examples: --levels must be 1 to 9\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("port"))) << "it listened";
}

} // namespace
