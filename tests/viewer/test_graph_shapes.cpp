// Models whose shape, not their bytes, is hostile: node chains deeper than a
// recursive walk survives, shared children that multiply the placements,
// cycles, objects of very many members and JSON nested without end. Each
// must load or be refused with one line naming the fault, in time and
// memory in proportion to the file.
#include "TestFiles.h"

#include "gltf/JsonBuilder.h"
#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace viewertest;

std::string LoadErrorOf(const std::string& path)
{
    try {
        gltf::LoadModel(path);
    } catch (const gltf::LoadError& error) {
        return error.what();
    }
    return "(no error)";
}

std::string NodeId(size_t i)
{
    return "n" + std::to_string(i);
}

// A document of `count` nodes, written as text: building it as a JSON value
// would take the JSON library's quadratic time the loader avoids. `node(i)`
// gives the members of node i; `roots`, when not empty, the scene's nodes.
std::string Document(size_t count, const std::function<std::string(size_t)>& node, const std::string& roots = "")
{
    std::string text = "{\"asset\": {\"version\": \"1.0\"}, \"nodes\": {";
    for (size_t i = 0; i < count; ++i)
        text += (i ? ", \"" : "\"") + NodeId(i) + "\": {" + node(i) + "}";
    text += "}";
    if (!roots.empty())
        text += ", \"scene\": \"s\", \"scenes\": {\"s\": {\"nodes\": [" + roots + "]}}";
    return text + "}";
}

std::string Children(std::initializer_list<size_t> ids)
{
    std::string text = "\"children\": [";
    for (size_t id : ids)
        text += (text.back() == '[' ? "\"" : ", \"") + NodeId(id) + "\"";
    return text + "]";
}

TEST(GltfGraphShapes, ChainsOfAnyDepthLoadAndArePlacedParentsFirst)
{
    constexpr size_t kDepth = 100000;
    ScratchFolder folder("chain");
    const std::string path = folder.Write(
        "chain.gltf", Document(kDepth, [](size_t i) { return i + 1 < kDepth ? Children({i + 1}) : ""; }, "\"n0\""));
    const gltf::Model model = gltf::LoadModel(path);
    const std::vector<gltf::PlacedNode> placed = gltf::PlaceScene(model);
    ASSERT_EQ(placed.size(), kDepth);
    for (size_t i : {size_t(0), size_t(1), kDepth - 1}) {
        EXPECT_EQ(placed[i].node->id, NodeId(i));
        EXPECT_EQ(placed[i].root, "n0");
    }
}

TEST(GltfGraphShapes, SiblingsArePlacedInTheFilesOrderAfterTheirParent)
{
    ScratchFolder folder("siblings");
    const std::string path = folder.Write("siblings.gltf", Document(5, [](size_t i) {
        return i == 0 ? Children({1, 3}) : i == 1 ? Children({2}) : i == 3 ? Children({4}) : "";
    }, "\"n0\""));
    const gltf::Model model = gltf::LoadModel(path);
    const std::vector<gltf::PlacedNode> placed = gltf::PlaceScene(model);
    ASSERT_EQ(placed.size(), 5u);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i].node->id, NodeId(i));
}

struct Shape {
    const char* name;
    std::string text;
    const char* expected;
};

TEST(GltfGraphShapes, GraphsThatAreNotTreesAreRefusedNamingTheNode)
{
    constexpr size_t kLongCycle = 50000;
    const Shape shapes[] = {
        {"two parents", Document(3, [](size_t i) { return i < 2 ? Children({2}) : ""; }),
         "node \"n2\" has two parents, nodes \"n0\" and \"n1\""},
        {"the same child twice", Document(2, [](size_t i) { return i == 0 ? Children({1, 1}) : ""; }),
         "node \"n1\" is named twice among the children of node \"n0\""},
        // 2^40 placements if it were walked.
        {"each naming the next twice",
         Document(41, [](size_t i) { return i < 40 ? Children({i + 1, i + 1}) : ""; }, "\"n0\""),
         "node \"n1\" is named twice among the children of node \"n0\""},
        {"a cycle through every node",
         Document(kLongCycle, [](size_t i) { return Children({(i + 1) % kLongCycle}); }),
         "node \"n0\" is its own ancestor"},
        {"a node its own child", Document(1, [](size_t) { return Children({0}); }), "node \"n0\" is its own ancestor"},
        {"a scene root that has a parent", Document(2, [](size_t i) { return i == 0 ? Children({1}) : ""; }, "\"n1\""),
         "scene \"s\" names node \"n1\" as a root, but it is a child of node \"n0\""},
        {"a scene root named twice", Document(1, [](size_t) { return ""; }, "\"n0\", \"n0\""),
         "scene \"s\" names node \"n0\" twice"},
    };
    for (const Shape& shape : shapes) {
        ScratchFolder folder("shape");
        const std::string path = folder.Write("shape.gltf", shape.text);
        const std::string message = LoadErrorOf(path);
        EXPECT_EQ(message, path + ": " + shape.expected) << shape.name;
    }
}

TEST(GltfGraphShapes, ObjectsOfVeryManyMembersLoadInTheFilesOrder)
{
    // The JSON library's own parser takes minutes for this many members.
    constexpr size_t kNodes = 300000;
    ScratchFolder folder("wide");
    const gltf::Model model = gltf::LoadModel(folder.Write("wide.gltf", Document(kNodes, [](size_t) { return ""; })));
    ASSERT_EQ(model.nodes.Size(), kNodes);
    EXPECT_EQ(model.nodes.begin()->id, "n0");
    EXPECT_EQ((model.nodes.end() - 1)->id, NodeId(kNodes - 1));
    EXPECT_EQ(gltf::SceneRoots(model).size(), kNodes);
}

// glTF 2.0 documents go through tinygltf's reader after the loader's own
// checks; both must stay in proportion to the file.
TEST(GltfGraphShapes, Version2DocumentsOfVeryManyRootsOrMembersLoad)
{
    constexpr size_t kRoots = 1000000;
    constexpr size_t kMembers = 300000;
    std::string roots, nodes, members;
    for (size_t i = 0; i < kRoots; ++i) {
        roots += (i ? "," : "") + std::to_string(i);
        nodes += i ? ",{}" : "{}";
    }
    for (size_t i = 0; i < kMembers; ++i)
        members += (i ? ", \"" : "\"") + NodeId(i) + "\": " + std::to_string(i);
    ScratchFolder folder("wide2");
    const gltf::Model manyRoots = gltf::LoadModel(folder.Write(
        "roots.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"scene\": 0, \"scenes\": [{\"nodes\": [" + roots +
                          "]}], \"nodes\": [" + nodes + "]}"));
    EXPECT_EQ(manyRoots.nodes.Size(), kRoots);
    EXPECT_EQ(gltf::SceneRoots(manyRoots).size(), kRoots);
    const gltf::Model wide = gltf::LoadModel(folder.Write(
        "wide.gltf", "{\"asset\": {\"version\": \"2.0\", \"extras\": {" + members +
                         "}}, \"nodes\": [{\"name\": \"only\"}]}"));
    EXPECT_EQ(wide.nodes.Size(), 1u);
}

TEST(GltfGraphShapes, AKeyGivenTwiceKeepsItsFirstPlaceAndItsLastValue)
{
    ScratchFolder folder("twice");
    const gltf::Model model = gltf::LoadModel(folder.Write(
        "twice.gltf", R"({"nodes": {"a": {"name": "first"}, "b": {}, "a": {"name": "last"}}})"));
    ASSERT_EQ(model.nodes.Size(), 2u);
    EXPECT_EQ(model.nodes.begin()->id, "a");
    EXPECT_EQ(model.nodes.Find("a")->name, "last");
}

// The same rule where an object has outgrown the search of its members and
// is looked up through an index of its keys.
TEST(GltfGraphShapes, AKeyGivenTwiceInAnObjectOfManyMembersKeepsItsFirstPlaceAndItsLastValue)
{
    std::string nodes = R"("a": {"name": "first"})";
    for (int i = 0; i < 40; ++i)
        nodes += ", \"n" + std::to_string(i) + "\": {}";
    nodes += R"(, "a": {"name": "last"}, "n3": {"name": "again"})";
    ScratchFolder folder("twice-wide");
    const gltf::Model model = gltf::LoadModel(folder.Write("twice.gltf", "{\"nodes\": {" + nodes + "}}"));
    ASSERT_EQ(model.nodes.Size(), 41u);
    EXPECT_EQ(model.nodes.begin()->id, "a");
    EXPECT_EQ(model.nodes.Find("a")->name, "last");
    EXPECT_EQ((model.nodes.begin() + 4)->id, "n3");
    EXPECT_EQ(model.nodes.Find("n3")->name, "again");
}

// Numbers keep the kind the JSON library gives them (a non-negative integer
// is unsigned, a negative one signed, -0 a signed integer, one beyond 64 bits
// a double); escapes are decoded and a lone surrogate is refused.
TEST(GltfGraphShapes, JsonValuesKeepTheirKindsAndEscapes)
{
    struct Case {
        const char* text;
        nlohmann::json::value_t kind;
        const char* dumped;
    };
    using Kind = nlohmann::json::value_t;
    const Case cases[] = {
        {"7", Kind::number_unsigned, "7"},
        {"-7", Kind::number_integer, "-7"},
        {"-0", Kind::number_integer, "0"},
        {"-0.0", Kind::number_float, "-0.0"},
        {"2.5e-3", Kind::number_float, "0.0025"},
        {"18446744073709551615", Kind::number_unsigned, "18446744073709551615"},
        {"18446744073709551616", Kind::number_float, "1.8446744073709552e+19"},
        {"-9223372036854775809", Kind::number_float, "-9.223372036854776e+18"},
        {R"("\u00e9\n\"")", Kind::string, "\"\u00e9\\n\\\"\""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("{\"v\": [") + c.text + "]}";
        gltf::Json value;
        gltf::JsonFailure failure;
        ASSERT_TRUE(gltf::ParseOrderedJson(text.data(), text.size(), value, failure)) << c.text << ": " << failure.reason;
        const gltf::Json& read = value["v"][0];
        EXPECT_EQ(read.type(), c.kind) << c.text;
        EXPECT_EQ(read.dump(), c.dumped) << c.text;
    }
    const std::string lone = R"({"v": "\udc00"})";
    gltf::Json value;
    gltf::JsonFailure failure;
    EXPECT_FALSE(gltf::ParseOrderedJson(lone.data(), lone.size(), value, failure));
    EXPECT_NE(failure.reason.find("surrogate"), std::string::npos) << failure.reason;
}

// A glTF 2.0 container holding only its JSON chunk.
std::vector<std::uint8_t> Version2Container(std::string json)
{
    json.append((4 - json.size() % 4) % 4, ' ');
    std::vector<std::uint8_t> out = {'g', 'l', 'T', 'F'};
    const auto length = static_cast<std::uint32_t>(json.size());
    Append(out, std::vector<std::uint32_t>{2, 20 + length, length, 0x4E4F534Au});
    out.insert(out.end(), json.begin(), json.end());
    return out;
}

TEST(GltfGraphShapes, JsonNestedBeyondAnyDocumentsNeedIsRefused)
{
    ScratchFolder folder("deep");
    const auto nested = [](const char* version, size_t depth) {
        return std::string("{\"asset\": {\"version\": \"") + version + "\"}, \"extras\": " + std::string(depth, '[') +
               std::string(depth, ']') + "}";
    };
    const std::string deep = folder.Write("deep.gltf", nested("1.0", 200000));
    const std::string tooDeep = ": malformed JSON: objects and arrays are nested deeper than 512 levels";
    EXPECT_EQ(LoadErrorOf(deep), deep + tooDeep);
    EXPECT_EQ(LoadErrorOf(folder.Write("fine.gltf", nested("1.0", 500))), "(no error)");
    // A 2.0 container's JSON goes to tinygltf without the text reader.
    const std::string deep2 = folder.Write("deep.glb", Version2Container(nested("2.0", 200000)));
    EXPECT_EQ(LoadErrorOf(deep2), deep2 + tooDeep);
    EXPECT_EQ(LoadErrorOf(folder.Write("fine.glb", Version2Container(nested("2.0", 500)))), "(no error)");
}

} // namespace
