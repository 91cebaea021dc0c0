// Numbers the engine cannot hold, in tiles and tilesets: NaN read from a
// feature table's binary body, quantized volumes and bounding volumes of
// 1e300, transforms whose axes the engine cannot square in single
// precision. Each once stopped the viewer on the engine's own assertion
// (exit 134) or reached the library as a placement it refused (exit 3);
// each is bad input: exit 2, one line naming the tile and the number.
#include "TileFixtures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kTileset = std::string(VEXA_EXAMPLES_DIR) + "/tileset";
constexpr size_t kBatchedTables = 28, kInstancedTables = 32, kPointTables = 28;

void PutNaN(tiles::Bytes& bytes, size_t at, size_t floats)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    if (bytes.size() < at + floats * 4)
        bytes.resize(at + floats * 4, 0);
    for (size_t i = 0; i < floats; ++i)
        std::memcpy(bytes.data() + at + i * 4, &nan, 4);
}

// The city with its RTC_CENTER read from the binary body, as three NaNs.
tiles::Bytes CityWithNanCentre()
{
    return WithFeatureTable(
        ReadBytes(kTileset + "/city.b3dm"), kBatchedTables, [](Json& j) { j["RTC_CENTER"] = {{"byteOffset", 0}}; },
        [](tiles::Bytes& body) { PutNaN(body, 0, 3); });
}

// The point cloud with plain float positions after its other data, the
// first of them NaN.
tiles::Bytes PointsWithNanPosition()
{
    const tiles::Bytes points = ReadBytes(kTileset + "/points.pnts");
    const std::uint32_t bodyLength = Get32(points, 16);
    return WithFeatureTable(
        points, kPointTables,
        [&](Json& j) {
            j.erase("POSITION_QUANTIZED");
            j["POSITION"] = {{"byteOffset", bodyLength}};
        },
        [&](tiles::Bytes& body) {
            body.resize(bodyLength + 3600 * 12, 0);
            PutNaN(body, bodyLength, 1);
        });
}

tiles::Bytes PointsQuantizedBy(const char* field, double value)
{
    return WithFeatureJson(ReadBytes(kTileset + "/points.pnts"), kPointTables,
                           [&](Json& j) { j[field] = {value, value, value}; });
}

// A tileset of one tile drawing the city; `change` makes it hostile.
Json OneTileTileset(const std::function<void(Json& root)>& change)
{
    Json root = {{"boundingVolume", {{"box", {0, 0, 5, 10, 0, 0, 0, 10, 0, 0, 0, 5}}}},
                 {"geometricError", 0},
                 {"content", {{"uri", "city.b3dm"}}}};
    change(root);
    return {{"asset", {{"version", "1.0"}}}, {"geometricError", 100}, {"root", root}};
}

Json Scaled(double s)
{
    return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1};
}

struct HostileNumber {
    const char* what;
    std::string input;   // in the run's folder
    std::string message; // the tile's or the tileset's name and the fault
};

class HostileNumbers : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        std::filesystem::copy_file(kTileset + "/city.b3dm", Work("city.b3dm"));
    }

    std::string Tile(const std::string& name, const tiles::Bytes& bytes) { return WorkFolder().Write(name, bytes); }
    std::string Tileset(const std::string& name, const std::function<void(Json& root)>& change)
    {
        return WorkFolder().WriteJson(name, OneTileTileset(change));
    }
};

TEST_F(HostileNumbers, NumbersTheEngineCannotHoldAreBadInput)
{
    const std::string beyond = "beyond single precision";
    const std::vector<HostileNumber> cases = {
        {"NaN RTC_CENTER", Tile("nan-centre.b3dm", CityWithNanCentre()),
         "nan-centre.b3dm: feature table: RTC_CENTER holds a number that is not finite"},
        {"NaN RTC_CENTER through a tileset",
         Tileset("nan-centre.json", [](Json& root) { root["content"]["uri"] = "nan-centre.b3dm"; }),
         "nan-centre.b3dm: feature table: RTC_CENTER holds a number that is not finite"},
        {"NaN instance position",
         Tile("nan-instance.i3dm", WithFeatureTable(ReadBytes(kTileset + "/trees.i3dm"), kInstancedTables,
                                                    [](Json&) {}, [](tiles::Bytes& body) { PutNaN(body, 12, 1); })),
         "nan-instance.i3dm: feature table: POSITION holds a number that is not finite (element 1)"},
        {"NaN point position", Tile("nan-point.pnts", PointsWithNanPosition()),
         "nan-point.pnts: feature table: POSITION holds a number that is not finite (element 0)"},
        {"quantized volume scale of 1e300", Tile("scale.pnts", PointsQuantizedBy("QUANTIZED_VOLUME_SCALE", 1e300)),
         "scale.pnts: POSITION_QUANTIZED of point 0 lies " + beyond},
        {"quantized volume offset of 1e300", Tile("offset.pnts", PointsQuantizedBy("QUANTIZED_VOLUME_OFFSET", 1e300)),
         "offset.pnts: POSITION_QUANTIZED of point 0 lies " + beyond},
        {"a box of 1e300",
         Tileset("box.json", [](Json& r) { r["boundingVolume"]["box"] = {0, 0, 0, 1e300, 0, 0, 0, 1, 0, 0, 0, 1}; }),
         "box.json: tile root has a bounding box " + beyond},
        {"a sphere of 1e300", Tileset("sphere.json", [](Json& r) { r["boundingVolume"] = {{"sphere", {0, 0, 0, 1e300}}}; }),
         "sphere.json: tile root has a bounding sphere " + beyond},
        {"a region 1e300 high",
         Tileset("region.json", [](Json& r) { r["boundingVolume"] = {{"region", {0, 0, 1, 1, 0, 1e300}}}; }),
         "region.json: tile root has a bounding region " + beyond},
        // Within single precision, but a view taking it in is not (without
        // content the view is framed by the volume).
        {"a box of 1e38",
         Tileset("box38.json",
                 [](Json& r) {
                     r["boundingVolume"]["box"] = {0, 0, 0, 1e38, 0, 0, 0, 1e38, 0, 0, 0, 1e38};
                     r.erase("content");
                 }),
         "box38.json: a view taking it in lies " + beyond},
        {"a transform of scale 1e300", Tileset("scale.json", [](Json& r) { r["transform"] = Scaled(1e300); }),
         "scale.json: tile root is placed by transforms " + beyond},
        // Each axis fits, but not the square of its length, which the engine takes.
        {"a child's transform of scale 1e30",
         Tileset("child.json",
                 [](Json& r) {
                     Json child = r;
                     child["transform"] = Scaled(1e30);
                     r.erase("content");
                     r["geometricError"] = 100;
                     r["children"] = {child};
                 }),
         "child.json: tile root/0 is placed by transforms " + beyond},
    };
    for (const HostileNumber& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewerResult result = Run({c.input, "-o", Work("hostile.png"), "--size", "64x48"});
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.err.rfind("vexa-gltf-view: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(Work("hostile.png")));
    }
}

} // namespace

#endif
