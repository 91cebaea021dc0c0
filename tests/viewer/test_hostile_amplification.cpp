// Small files that decode to far more than they read: what is built from
// them is charged to --max-bytes before it is built, and the refusal names
// what went over. The files are small and the limit low, so that each case
// shows the refusal in milliseconds; the same files scaled up decoded to
// gigabytes before.
#include "TileFixtures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>
#include <zlib.h>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kTileset = std::string(VEXA_EXAMPLES_DIR) + "/tileset";
const std::string kBeyond = "beyond the limit of 8388608 bytes for the whole model (--max-bytes)";

// `count` empty arrays in an array: three bytes of text, a value of the
// parsed tree, each.
std::string EmptyArrays(size_t count)
{
    std::string text = "[";
    for (size_t i = 0; i < count; ++i)
        text += i ? ",[]" : "[]";
    return text + "]";
}

std::string Gzipped(const std::string& bytes)
{
    uLongf size = compressBound(uLong(bytes.size())) + 32;
    std::string out(size, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Json TilesetOfTheCity()
{
    return {{"asset", {{"version", "1.0"}}},
            {"geometricError", 100},
            {"root", {{"boundingVolume", {{"box", {0, 0, 5, 10, 0, 0, 0, 10, 0, 0, 0, 5}}}},
                      {"geometricError", 0},
                      {"content", {{"uri", "city.b3dm"}}}}}};
}

// `json` with `tree` spliced in as the value of a member "extras", whose
// contents no reader looks at.
std::string WithExtras(const Json& json, const std::string& tree)
{
    std::string text = json.dump();
    return text.substr(0, text.size() - 1) + ",\"extras\":" + tree + "}";
}

struct Amplifier {
    const char* what;
    std::string input;
    std::string message; // the file and what went over
};

class HostileAmplification : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        std::filesystem::copy_file(kTileset + "/city.b3dm", Work("city.b3dm"));
    }

    std::string Write(const std::string& name, const std::string& bytes) { return WorkFolder().Write(name, bytes); }

    void ExpectRefused(const std::vector<Amplifier>& cases)
    {
        for (const Amplifier& c : cases) {
            SCOPED_TRACE(c.what);
            const ViewerResult result = Run({c.input, "-o", Work("amplified.png"), "--max-bytes", "8M", "-q"});
            EXPECT_EQ(result.exitCode, 2) << result.err;
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            EXPECT_NE(result.err.find(kBeyond + "\n"), std::string::npos) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_FALSE(std::filesystem::exists(Work("amplified.png")));
        }
    }
};

// 600,000 values: under 2 MB of text, about 29 MB of parsed tree.
constexpr size_t kTreeValues = 600000;

TEST_F(HostileAmplification, JsonIsChargedForTheTreeItParsesTo)
{
    const std::string tree = EmptyArrays(kTreeValues - 1);
    const tiles::Bytes city = ReadBytes(kTileset + "/city.b3dm");
    const tiles::Bytes treeInBatchTable = [&] {
        // The batch table's JSON: its properties, then the tree.
        const std::uint32_t featureJson = Get32(city, 12), featureBody = Get32(city, 16), batchJson = Get32(city, 20);
        const size_t at = 28 + featureJson + featureBody;
        std::string table(city.begin() + long(at), city.begin() + long(at + batchJson));
        while (!table.empty() && table.back() == ' ')
            table.pop_back();
        table = table.substr(0, table.size() - 1) + ",\"extras\":" + tree + "}";
        while ((at + table.size()) % 8)
            table += ' ';
        tiles::Bytes out(city.begin(), city.begin() + long(at));
        out.insert(out.end(), table.begin(), table.end());
        out.insert(out.end(), city.begin() + long(at + batchJson), city.end());
        Put32(out, 20, std::uint32_t(table.size()));
        Put32(out, 8, std::uint32_t(out.size()));
        return out;
    }();
    ExpectRefused({
        {"a gzipped tileset", Write("tree.json", Gzipped(WithExtras(TilesetOfTheCity(), tree))),
         "tree.json: the parsed JSON tree of 600022 values needs 27 MiB"},
        {"a glTF file", Write("tree.gltf", WithExtras(TriangleModel(), tree)), "tree.gltf: the parsed JSON tree of"},
        {"a tile's batch table", Write("tree.b3dm", std::string(treeInBatchTable.begin(), treeInBatchTable.end())),
         "tree.b3dm: batch table: the parsed JSON tree of"},
    });
}

} // namespace

#endif
