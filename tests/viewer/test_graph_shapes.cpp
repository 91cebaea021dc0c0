// Models whose shape, not their bytes, is hostile: node chains deeper than a
// recursive walk survives, shared children that multiply the placements,
// cycles, objects of very many members and JSON nested without end. Each
// must load or be refused with one line naming the fault, in time and
// memory in proportion to the file.
#include "TestFiles.h"

#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

TEST(GltfGraphShapes, AKeyGivenTwiceKeepsItsFirstPlaceAndItsLastValue)
{
    ScratchFolder folder("twice");
    const gltf::Model model = gltf::LoadModel(folder.Write(
        "twice.gltf", R"({"nodes": {"a": {"name": "first"}, "b": {}, "a": {"name": "last"}}})"));
    ASSERT_EQ(model.nodes.Size(), 2u);
    EXPECT_EQ(model.nodes.begin()->id, "a");
    EXPECT_EQ(model.nodes.Find("a")->name, "last");
}

TEST(GltfGraphShapes, JsonNestedBeyondAnyDocumentsNeedIsRefused)
{
    ScratchFolder folder("deep");
    const auto nested = [](size_t depth) {
        return "{\"asset\": {\"version\": \"1.0\"}, \"extras\": " + std::string(depth, '[') + std::string(depth, ']') +
               "}";
    };
    const std::string deep = folder.Write("deep.gltf", nested(200000));
    EXPECT_EQ(LoadErrorOf(deep), deep + ": malformed JSON: objects and arrays are nested deeper than 512 levels");
    EXPECT_EQ(LoadErrorOf(folder.Write("fine.gltf", nested(500))), "(no error)");
}

} // namespace
