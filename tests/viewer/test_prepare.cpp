// Host-side preparation of glTF content for the library: shader texts for
// desktop GL, the attribute layout, and triangle lists in 16-bit chunks.
#include "prepare/AttributeLayout.h"
#include "prepare/ShaderText.h"
#include "prepare/Triangles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace prepare;

TEST(ShaderText, PutsVersion100InFrontAndRenamesWholeIdentifiersOnly)
{
    const std::string text = "precision highp float;\nattribute vec3 a_position;\nattribute vec3 a_position2;\n"
                             "void main() { gl_Position = vec4(a_position + a_position2, 1.0); }\n";
    const std::string out = AdaptShaderText(text, {{"a_position", "VXvertex"}});
    EXPECT_EQ(out, "#version 100\nprecision highp float;\nattribute vec3 VXvertex;\nattribute vec3 a_position2;\n"
                   "void main() { gl_Position = vec4(VXvertex + a_position2, 1.0); }\n");
}

TEST(ShaderText, KeepsAVersionLineOfItsOwn)
{
    for (const std::string text : {"#version 120\nvoid main() {}\n", "// shader\n/* x */ #  version 100\nvoid main() {}\n"})
        EXPECT_EQ(AdaptShaderText(text, {}), text);
    EXPECT_EQ(AdaptShaderText("#define X 1\n", {}), "#version 100\n#define X 1\n");
}

gltf::Technique TechniqueWith(const std::vector<std::pair<std::string, std::string>>& attributes)
{
    gltf::Technique t;
    for (const auto& [glsl, semantic] : attributes) {
        gltf::TechniqueParameter p;
        p.name = glsl + "_parameter";
        p.semantic = semantic;
        t.parameters.push_back(p);
        t.attributes.emplace_back(glsl, p.name);
    }
    return t;
}

TEST(AttributeLayout, StreamsForThreeSemanticsAndTextureSetsForTheRest)
{
    const AttributeLayout layout = LayoutAttributes(TechniqueWith(
        {{"a_color", "COLOR_0"}, {"a_pos", "POSITION"}, {"a_uv", "TEXCOORD_0"}, {"a_n", "NORMAL"}, {"a_uv1", "TEXCOORD_1"}}));
    ASSERT_EQ(layout.slots.size(), 5u);
    EXPECT_EQ(layout.Find(Stream::Position)->vxName, "VXvertex");
    EXPECT_EQ(layout.Find(Stream::Normal)->vxName, "VXnormal");
    EXPECT_EQ(layout.Find(Stream::Uv0)->vxName, "VXuv0");
    const auto extras = layout.Extras();
    ASSERT_EQ(extras.size(), 2u);
    EXPECT_EQ(extras[0]->glslName, "a_color");
    EXPECT_EQ(extras[0]->vxName, "VXuv1");
    EXPECT_EQ(extras[0]->set, 1);
    EXPECT_EQ(extras[1]->semantic, "TEXCOORD_1");
    EXPECT_EQ(extras[1]->vxName, "VXuv2");
}

TEST(AttributeLayout, DropsAttributesBeyondTheLastTextureSet)
{
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 9; ++i)
        many.emplace_back("a_" + std::to_string(i), "_EXTRA" + std::to_string(i));
    const AttributeLayout layout = LayoutAttributes(TechniqueWith(many));
    EXPECT_EQ(layout.Extras().size(), 7u);
    EXPECT_EQ(layout.dropped, (std::vector<std::string>{"a_7", "a_8"}));
}

TEST(Triangles, StripsFansAndImplicitIndicesBecomeLists)
{
    EXPECT_EQ(TriangleList(4, {}, 7), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(TriangleList(5, {}, 5), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4}));
    EXPECT_EQ(TriangleList(6, {9, 8, 7, 6}, 10), (std::vector<std::uint32_t>{9, 8, 7, 9, 7, 6}));
}

TEST(Triangles, LargePrimitivesSplitIntoChunksThatEach16BitIndicesReach)
{
    // A strip of quads over 2 x 40000 vertices.
    const size_t vertices = 80000;
    std::vector<std::uint32_t> list;
    for (std::uint32_t i = 0; i + 3 < vertices; i += 2)
        list.insert(list.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
    const std::vector<Chunk> chunks = SplitIntoChunks(list, vertices, 1000);
    ASSERT_GT(chunks.size(), 80u);
    size_t at = 0;
    for (const Chunk& chunk : chunks) {
        EXPECT_LE(chunk.vertices.size(), 1000u);
        EXPECT_EQ(std::set<std::uint32_t>(chunk.vertices.begin(), chunk.vertices.end()).size(), chunk.vertices.size());
        for (std::uint16_t local : chunk.indices)
            ASSERT_EQ(chunk.vertices.at(local), list[at++]);
    }
    EXPECT_EQ(at, list.size());
    // A primitive that fits is left whole.
    const std::vector<Chunk> whole = SplitIntoChunks({0, 1, 2}, 3);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].indices, (std::vector<std::uint16_t>{0, 1, 2}));
}

} // namespace
