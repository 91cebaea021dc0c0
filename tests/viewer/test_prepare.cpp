// Host-side preparation of glTF content for the library: shader texts for
// desktop GL, the attribute layout, and triangle lists in 16-bit chunks.
#include "prepare/AttributeLayout.h"
#include "prepare/Lines.h"
#include "prepare/ShaderText.h"
#include "prepare/Triangles.h"

#include <gtest/gtest.h>

#include <limits>

#include <set>

namespace {

using namespace prepare;

// The second attribute's name begins with the first's, so a plain text replacement would turn
// a_position2 into VXvertex2. Both the declaration and the use inside main() have to change, or
// the shader would refer to an undeclared name.
TEST(ShaderText, PutsVersion100InFrontAndRenamesWholeIdentifiersOnly)
{
    const std::string text = "precision highp float;\nattribute vec3 a_position;\nattribute vec3 a_position2;\n"
                             "void main() { gl_Position = vec4(a_position + a_position2, 1.0); }\n";
    const std::string out = AdaptShaderText(text, {{"a_position", "VXvertex"}});
    // The #line after the added #version restarts the compiler's line count, so that the text put
    // in front does not shift the positions in its messages.
    EXPECT_EQ(out, "#version 100\n#line 1\nprecision highp float;\nattribute vec3 VXvertex;\nattribute vec3 a_position2;\n"
                   "void main() { gl_Position = vec4(VXvertex + a_position2, 1.0); }\n");
}

TEST(ShaderText, KeepsAVersionLineOfItsOwn)
{
    // GLSL lets only comments and white space stand before #version, so a second one in front
    // would break the shader. The other text hides its directive behind two comments and extra
    // spaces, and must still be recognised and come back unchanged.
    for (const std::string text : {"#version 120\nvoid main() {}\n", "// shader\n/* x */ #  version 100\nvoid main() {}\n"})
        EXPECT_EQ(AdaptShaderText(text, {}), text);
    // A first line that is some other directive does not count as a version line.
    EXPECT_EQ(AdaptShaderText("#define X 1\n", {}), "#version 100\n#line 1\n#define X 1\n");
}

// Builds a technique from pairs of GLSL name and semantic, keeping their order. As in glTF 1.0, an
// attribute names a parameter and the parameter holds the semantic, so the layout has to follow
// that link to learn what an attribute is.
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
    // The colour stands first on purpose: the three streams are found by semantic, wherever they
    // are listed. The rest take texture sets in the order listed, not by the number in their
    // semantic, so COLOR_0 gets set 1 and TEXCOORD_1 gets VXuv2.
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
    // None of the nine semantics has a stream, so all compete for texture sets. The first seven
    // get one, and the two left over are reported by GLSL name.
    for (int i = 0; i < 9; ++i)
        many.emplace_back("a_" + std::to_string(i), "_EXTRA" + std::to_string(i));
    const AttributeLayout layout = LayoutAttributes(TechniqueWith(many));
    EXPECT_EQ(layout.Extras().size(), 7u);
    EXPECT_EQ(layout.dropped, (std::vector<std::string>{"a_7", "a_8"}));
}

TEST(Triangles, StripsFansAndImplicitIndicesBecomeLists)
{
    // Empty indices stand for 0, 1, 2 and so on up to the vertex count. Seven vertices make two
    // whole triangles, and the seventh is dropped.
    EXPECT_EQ(TriangleList(4, {}, 7), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // Every second triangle of a strip has its first two corners swapped, (2, 1, 3) instead of (1,
    // 2, 3), so that all keep the same winding.
    EXPECT_EQ(TriangleList(5, {}, 5), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4}));
    // Each triangle of a fan starts at the first index given, here 9, not at vertex 0.
    EXPECT_EQ(TriangleList(6, {9, 8, 7, 6}, 10), (std::vector<std::uint32_t>{9, 8, 7, 9, 7, 6}));
}

TEST(Triangles, LargePrimitivesSplitIntoChunksThatEach16BitIndicesReach)
{
    // A strip of quads over 2 x 40000 vertices.
    const size_t vertices = 80000;
    std::vector<std::uint32_t> list;
    // Makes 39999 quads, 239994 indices in all. Those above 65535 do not fit 16 bits, so each
    // chunk has to number its vertices anew.
    for (std::uint32_t i = 0; i + 3 < vertices; i += 2)
        list.insert(list.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
    const std::vector<Chunk> chunks = SplitIntoChunks(list, vertices, 1000);
    // Eighty chunks of 1000 would hold the 80000 vertices only if none were repeated, but
    // triangles on both sides of a cut share vertices, which both chunks must carry.
    ASSERT_GT(chunks.size(), 80u);
    size_t at = 0;
    for (const Chunk& chunk : chunks) {
        EXPECT_LE(chunk.vertices.size(), 1000u);
        // Within a chunk no vertex is listed twice; triangles share it by its local index.
        EXPECT_EQ(std::set<std::uint32_t>(chunk.vertices.begin(), chunk.vertices.end()).size(), chunk.vertices.size());
        // Looked up in its chunk, a local index must give back the original one. The position runs
        // on across chunks, so the order of the triangles is checked too.
        for (std::uint16_t local : chunk.indices)
            ASSERT_EQ(chunk.vertices.at(local), list[at++]);
    }
    // Without this, triangles missing at the end would go unnoticed.
    EXPECT_EQ(at, list.size());
    // A primitive that fits is left whole.
    const std::vector<Chunk> whole = SplitIntoChunks({0, 1, 2}, 3);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].indices, (std::vector<std::uint16_t>{0, 1, 2}));
}

TEST(Lines, LoopsStripsAndImplicitIndicesBecomeLists)
{
    const struct {
        int mode;
        // Left empty, the indices are counted up from 0 to the vertex count; given, they are
        // joined in their own order, so 7, 5, 6 as a strip is 7-5 and 5-6.
        std::vector<std::uint32_t> indices;
        size_t vertices;
        std::vector<std::uint32_t> list;
    } cases[] = {
        {1, {}, 5, {0, 1, 2, 3}},                  // a stray last vertex is dropped
        {1, {4, 2, 2, 0}, 5, {4, 2, 2, 0}},
        {3, {}, 4, {0, 1, 1, 2, 2, 3}},
        {3, {7, 5, 6}, 8, {7, 5, 5, 6}},
        {2, {}, 4, {0, 1, 1, 2, 2, 3, 3, 0}},      // the loop closes
        {2, {3, 1}, 4, {3, 1}},                    // two vertices: one line, not two
        {3, {}, 1, {}},
        {2, {}, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineList(c.mode, c.indices, c.vertices), c.list) << "mode " << c.mode << ", " << c.vertices;
}

TEST(Lines, LargeLineListsSplitIntoChunksOfWholeLines)
{
    const size_t vertices = 5000;
    // The loop's last line joins vertex 4999 to vertex 0, so one chunk must hold vertices from
    // both ends of the range.
    const std::vector<std::uint32_t> list = LineList(2, {}, vertices);
    const std::vector<Chunk> chunks = SplitPrimitivesIntoChunks(list, 2, vertices, 999);
    // Five chunks of 999 hold 4995 vertices, too few for 5000, so at least six are needed.
    ASSERT_GT(chunks.size(), 5u);
    size_t at = 0;
    for (const Chunk& chunk : chunks) {
        EXPECT_LE(chunk.vertices.size(), 999u);
        EXPECT_EQ(chunk.indices.size() % 2, 0u);
        for (std::uint16_t local : chunk.indices)
            ASSERT_EQ(chunk.vertices.at(local), list[at++]);
    }
    EXPECT_EQ(at, list.size());
}

} // namespace

#include "prepare/RecordsFromModel.h"

namespace {

using prepare::UniformRecord;

gltf::TechniqueParameter ParameterOf(int type, const char* semantic = "")
{
    gltf::TechniqueParameter p;
    p.type = type;
    p.semantic = semantic;
    return p;
}

TEST(Records, UniformValuesGoRowByRowFromGltfsColumns)
{
    // glTF writes matrices column by column: this mat3 has rows (1 2 3), (4 5 6), (7 8 9).
    const gltf::Json mat3 = gltf::Json::parse("[1, 4, 7, 2, 5, 8, 3, 6, 9]");
    const GLTFUtils::UniformsData m = UniformRecord("u_m", ParameterOf(35675), &mat3);
    EXPECT_STREQ(m.name, "u_m");
    EXPECT_EQ(m.dataType, GLTFUtils::DT_FLOAT_MAT3);
    // Row r, column c of the record is number 3c + r of the file: d[1] is the file's fourth
    // number, 2.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(m.value.d[k], k + 1) << k;
    // The translation, last in the file, ends up in the fourth column: d[3], d[7] and d[11].
    const gltf::Json translation = gltf::Json::parse("[1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1]");
    const GLTFUtils::UniformsData t = UniformRecord("u_t", ParameterOf(35676), &translation);
    EXPECT_EQ(t.value.d[3], 5);
    EXPECT_EQ(t.value.d[7], 6);
    EXPECT_EQ(t.value.d[11], 7);
    EXPECT_EQ(t.value.d[12], 0);
}

TEST(Records, SemanticsScalarsAndValuesOfTheWrongShape)
{
    // With a semantic the value may be null. The RTC form is recorded as plain MODELVIEW, so the
    // record alone does not tell the two apart.
    const GLTFUtils::UniformsData mv = UniformRecord("u_mv", ParameterOf(35676, "CESIUM_RTC_MODELVIEW"), nullptr);
    EXPECT_EQ(mv.semantic, GLTFUtils::SEM_MODELVIEW);
    const gltf::Json half = 0.5;
    EXPECT_EQ(UniformRecord("u_a", ParameterOf(5126), &half).value.d[0], 0.5);
    const gltf::Json unit = 2;
    EXPECT_EQ(UniformRecord("u_s", ParameterOf(35678), &unit).value.i, 2);
    // Two numbers where four are due: the value stays all zero instead of being filled in part, so
    // even d[0] is not 1.
    const gltf::Json shortVector = gltf::Json::parse("[1, 2]");
    const GLTFUtils::UniformsData v = UniformRecord("u_v", ParameterOf(35666), &shortVector);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(v.value.d[k], 0) << k;
}

TEST(Records, NumbersBeyondTheRecordsRangeAreClampedNotConverted)
{
    // Converting a double to an integer type that cannot hold it is undefined in C++, so the
    // limits have to be applied before the conversion.
    const gltf::Json huge = 1e300;
    EXPECT_EQ(UniformRecord("u_b", ParameterOf(35670), &huge).value.i, 1); // a boolean: any number but 0
    const gltf::Json zero = 0;
    EXPECT_EQ(UniformRecord("u_b", ParameterOf(35670), &zero).value.i, 0);
    EXPECT_EQ(UniformRecord("u_i", ParameterOf(5124), &huge).value.i, std::numeric_limits<std::int32_t>::max());
    const gltf::Json below = -1e300;
    EXPECT_EQ(UniformRecord("u_i", ParameterOf(5124), &below).value.i, std::numeric_limits<std::int32_t>::min());

    gltf::Material material;
    material.values = {{"shininess", huge}, {"diffuse", gltf::Json::array({1e300, -1e300, 0.5, 1})}};
    GLTFUtils::QKMaterialData record;
    prepare::FillMaterialRecord(material, record);
    EXPECT_EQ(record.shininess, std::numeric_limits<std::int32_t>::max());
    // The colour ends at the largest finite float, not at infinity.
    EXPECT_EQ(record.diffuse[0], std::numeric_limits<float>::max());
    EXPECT_EQ(record.diffuse[1], -std::numeric_limits<float>::max());
    EXPECT_EQ(record.diffuse[2], 0.5f);
}

TEST(Records, SamplersAndStatesInTheLibrarysNumbers)
{
    struct Case {
        int mag, min, wrap;
        int magFilter, minFilter, mipFilter, address;
    };
    // One glTF minifying number carries two choices, which the record keeps apart: 9986 is nearest
    // within a level (1) and linear between levels (2), while 9728 uses no mip levels (0).
    const Case cases[] = {
        {9728, 9728, 33071, 1, 1, 0, 2}, {9729, 9987, 10497, 2, 2, 2, 0},
        {9729, 9984, 33648, 2, 1, 1, 1}, {9729, 9986, 10497, 2, 1, 2, 0},
    };
    for (const Case& c : cases) {
        gltf::Sampler s;
        s.magFilter = c.mag;
        s.minFilter = c.min;
        s.wrapS = c.wrap;
        GLTFUtils::QKTextureData r;
        prepare::FillSamplerRecord(s, r);
        EXPECT_EQ(r.magFilter, c.magFilter);
        EXPECT_EQ(r.minFilter, c.minFilter);
        EXPECT_EQ(r.mipFilter, c.mipFilter);
        EXPECT_EQ(r.addressModeU, c.address);
    }
    gltf::TechniqueStates states;
    // 2884 is in both lists, and both keep it: the record copies them in order and does not cancel
    // one against the other.
    states.enable = {2929, 2884};
    states.disable = {2884};
    states.depthMask = false;
    const GLTFUtils::QKTechniqueData t = prepare::TechniqueRecord(states);
    ASSERT_EQ(t.enable.length(), 2);
    EXPECT_EQ(t.enable[1], 2884);
    ASSERT_EQ(t.disable.length(), 1);
    EXPECT_EQ(t.depthMask, 0);
    // The states above set no cull face, front face or depth function, so these three are the
    // defaults: back, counter-clockwise and less.
    EXPECT_EQ(t.cullFace, 1029);
    EXPECT_EQ(t.frontFace, 2305);
    EXPECT_EQ(t.depthFunc, 513);
}

TEST(Records, WorldTransformsInTheHostsRowMajorLayout)
{
    gltf::Matrix m = gltf::kIdentity;
    m[12] = 3; // translation x, column-major
    m[1] = 0.5; // row 1, column 0
    const AcGeMatrix3d a = prepare::ToAcGe(m);
    // Element 4c + r of the source goes to entry[r][c], so m[12] lands in entry[0][3]. Copied
    // without transposing, the 3 would turn up in entry[3][0], which is why that one is checked
    // for 0.
    EXPECT_EQ(a.entry[0][3], 3);
    EXPECT_EQ(a.entry[1][0], 0.5);
    EXPECT_EQ(a.entry[3][0], 0);
}

} // namespace
