// What the sub-mesh operations store, read back through the engine's mesh
// API: sources, sets, element types, bytes per vertex, buffer contents and
// index data, and the inputs they refuse.
#include "Engine.h"
#include "MeshInputs.h"
#include "MeshReadback.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using namespace meshinputs;
using namespace meshinspection;

// Builds shader meshes through the CCreateGLTFObj calls and compares the resulting Ogre
// declarations and buffers with values worked out by hand. Each test calls Begin, adds sub-meshes,
// and calls End before reading anything back; the create calls take no mesh name, so they go to
// the mesh opened last. Sub-meshes are numbered in the order of the accepted calls, and refused
// calls take no number. ExpectElements serves layouts with one element per buffer, while the
// interleaved layout is checked field by field.
class ShaderMeshLayout : public vexatest::EngineTest {
protected:
    // A new shader mesh of a name no other test uses.
    std::string Begin()
    {
        // The number is raised before use, so the first mesh is "layout-1".
        const std::string name = "layout-" + std::to_string(++s_meshes);
        CCreateGLTFObj::BeginMesh_Shader(name.c_str());
        return name;
    }

    // Ends the current mesh and returns it with its sub-meshes loaded.
    Ogre::MeshPtr End(const std::string& name)
    {
        // EndMesh_Shader takes no name and closes the current mesh, so the name passed in has to
        // be the one the latest Begin returned.
        CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-1, -1, -1), AcGePoint3d(1, 1, 1));
        return MeshNamed(name);
    }

    // Static because the test framework makes a new fixture object for each test; a plain member
    // would restart at 1 and repeat names within the run.
    static int s_meshes;
};

int ShaderMeshLayout::s_meshes = 0;

// An empty array is how a test leaves a component out. The same constant given as positions makes
// the call one that must be refused.
const Vec3fArray kNoVec3;
const Vec2fArray kNoVec2;
const IndexArray kNoIndices;
const AttributeArrays kNoAttributes;
const AcGeMatrix3d kIdentity;

Vec3fArray FourPositions()
{
    // Corners in the order that QuadIndices expects: triangles 0-1-2 and 0-2-3 cover the unit
    // square.
    return Vec3s({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
}

Vec3fArray FourNormals()
{
    return Vec3s({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
}

Vec2fArray FourUvs()
{
    return Vec2s({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

// One declared element together with the stride of the buffer it is read from, for layouts where
// each element has a buffer to itself.
struct ElementExpectation {
    Ogre::VertexElementSemantic semantic;
    unsigned short set;
    unsigned short source;
    Ogre::VertexElementType type;
    std::size_t bytesPerVertex;
};

void ExpectElements(const Ogre::SubMesh& subMesh, std::initializer_list<ElementExpectation> expected)
{
    const Ogre::VertexDeclaration& declaration = *subMesh.vertexData->vertexDeclaration;
    EXPECT_EQ(declaration.getElementCount(), expected.size());
    // Elements and buffers must both match the list in number, which rules out undeclared extras
    // and two elements sharing a buffer.
    EXPECT_EQ(subMesh.vertexData->vertexBufferBinding->getBufferCount(), expected.size());
    for (const ElementExpectation& e : expected) {
        const Ogre::VertexElement* element = declaration.findElementBySemantic(e.semantic, e.set);
        // A fatal check ends this helper only; the calling test carries on with its next
        // statement.
        ASSERT_NE(element, nullptr) << "semantic " << e.semantic << " set " << e.set;
        EXPECT_EQ(element->getSource(), e.source) << "set " << e.set;
        EXPECT_EQ(element->getType(), e.type) << "set " << e.set;
        // With one element per buffer, every element begins at the start of its record.
        EXPECT_EQ(element->getOffset(), 0u);
        EXPECT_EQ(Buffer(subMesh, e.source)->getVertexSize(), e.bytesPerVertex) << "set " << e.set;
    }
}

// --- Sub-mesh from vertex records -----------------------------------------

TEST_F(ShaderMeshLayout, VertexRecordsGoInterleavedAndAttributesOnTheirPositionalSets)
{
    const std::string name = Begin();
    // An empty first array leaves set 1 free; the second array is read on
    // set 2. Sources stay dense, which the engine needs to load the mesh.
    const AttributeArrays attributes = Arrays({{}, FloatRecords(2, 7, {0.5, 1.5, 2.5}, 4)});
    // The second array goes to set 2 by its place in the list: place 0 would be set 1, because set
    // 0 already holds the vertex records' own texture coordinates. The 7 stored as the records'
    // index is there to show that it has no influence.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(0, 0, 1, 1), QuadIndices(), attributes,
                                                     AcGePoint3d(), "layout-material"));
    Ogre::MeshPtr mesh = End(name);
    ASSERT_TRUE(mesh->isLoaded());
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    const Ogre::SubMesh& subMesh = *mesh->getSubMesh(0);
    EXPECT_FALSE(subMesh.useSharedVertices);
    EXPECT_EQ(subMesh.operationType, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    EXPECT_EQ(subMesh.vertexData->vertexStart, 0u);
    EXPECT_EQ(subMesh.vertexData->vertexCount, 4u);

    const Ogre::VertexDeclaration& declaration = *subMesh.vertexData->vertexDeclaration;
    // Three floats of position, three of normal and two of uv make 8 * 4 = 32 bytes, which gives
    // the offsets 0, 12 and 24 below.
    EXPECT_EQ(declaration.getVertexSize(0), 32u);
    EXPECT_EQ(Element(subMesh, Ogre::VES_POSITION)->getOffset(), 0u);
    EXPECT_EQ(Element(subMesh, Ogre::VES_NORMAL)->getOffset(), 12u);
    EXPECT_EQ(Element(subMesh, Ogre::VES_TEXTURE_COORDINATES, 0)->getOffset(), 24u);
    EXPECT_EQ(Element(subMesh, Ogre::VES_TEXTURE_COORDINATES, 1), nullptr);
    const Ogre::VertexElement* extra = Element(subMesh, Ogre::VES_TEXTURE_COORDINATES, 2);
    ASSERT_NE(extra, nullptr) << "the record's index plays no part here";
    // The set number skips 1 but the source number does not: source 0 is the interleaved buffer,
    // and the attribute takes the next one.
    EXPECT_EQ(extra->getSource(), 1);
    EXPECT_EQ(extra->getType(), Ogre::VET_FLOAT3);
    EXPECT_EQ(Buffer(subMesh, 1)->getVertexSize(), 12u);
    // With three floats per vertex, value 4 is the second component of vertex 1.
    EXPECT_EQ(Values<float>(Buffer(subMesh, 1))[4], 1.5f);

    const std::vector<float> vertices = Values<float>(Buffer(subMesh, 0));
    // Four vertices of eight floats each; vertex 2 therefore occupies floats 16 to 23.
    ASSERT_EQ(vertices.size(), 32u);
    // Vertex 2: position (1, 1, 0), normal (0, 0, 1), uv (1, 1).
    const std::vector<float> third(vertices.begin() + 16, vertices.begin() + 24);
    EXPECT_EQ(third, (std::vector<float>{1, 1, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(Indices(subMesh), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(ShaderMeshLayout, IndexCountKeepsWholeTrianglesOnly)
{
    const std::string name = Begin();
    // Seven indices hold two whole triangles, 7 / 3 = 2, so six are kept and the last 1 is
    // dropped.
    const IndexArray seven = Indices({0, 1, 2, 0, 2, 3, 1});
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(0, 0, 1, 1), seven, kNoAttributes, AcGePoint3d(),
                                                     "m"));
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), kNoVec3, kNoVec2, seven, kNoAttributes,
                                                       AcGePoint3d(), "m", kIdentity));
    ASSERT_TRUE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(FourPositions(), kNoVec3, kNoVec2, seven, kNoAttributes,
                                                             kNoAttributes, kIdentity, "m"));
    // Without a whole triangle the engine would draw the vertices themselves
    // as triangles: such sub-meshes are refused.
    for (const IndexArray& none : {Indices({0, 1}), Indices({})}) {
        EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(0, 0, 1, 1), none, kNoAttributes, AcGePoint3d(),
                                                          "m"));
        EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), kNoVec3, kNoVec2, none, kNoAttributes,
                                                            AcGePoint3d(), "m", kIdentity));
        EXPECT_FALSE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(FourPositions(), kNoVec3, kNoVec2, none,
                                                                  kNoAttributes, kNoAttributes, kIdentity, "m"));
    }
    Ogre::MeshPtr mesh = End(name);
    // The six refused calls in the loop must not leave empty sub-meshes behind, so only the three
    // accepted ones are counted.
    ASSERT_EQ(mesh->getNumSubMeshes(), 3u);
    for (unsigned short i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh->getSubMesh(i)->indexData->indexCount, 6u);
        EXPECT_EQ(Indices(*mesh->getSubMesh(i)), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    }
}

TEST_F(ShaderMeshLayout, ElementTypesDeclareWhatTheirStreamsHold)
{
    // An attribute array, the type its element should declare, and the exact bytes that one record
    // should take in the stream.
    struct Case {
        VertexElementArray records;
        Ogre::VertexElementType declared;
        std::vector<std::uint8_t> firstRecord;
    };
    // Copies the values in the machine's own byte order, the same form in which Bytes returns a
    // buffer.
    auto floats = [](std::initializer_list<float> values) {
        std::vector<std::uint8_t> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    };
    auto shorts = [](std::initializer_list<std::uint16_t> values) {
        std::vector<std::uint8_t> bytes(values.size() * 2);
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    };
    // In most rows a 9 follows the components that the type uses; it must not reach the stream.
    // Integers keep their low 16 bits: 70000 - 65536 = 4464, -1 becomes 0xFFFF, 65536 becomes 0,
    // and 131080 - 2 * 65536 = 8. The last two rows hold 5 under types outside the range 0 to 8,
    // and the 5 must come out as zero.
    const Case cases[] = {
        {FloatRecords(0, 0, {0.1, 9}, 4), Ogre::VET_FLOAT1, floats({0.1f})},
        {FloatRecords(1, 0, {0.1, 2.5, 9}, 4), Ogre::VET_FLOAT2, floats({0.1f, 2.5f})},
        {FloatRecords(2, 0, {1, 2, 3, 9}, 4), Ogre::VET_FLOAT3, floats({1, 2, 3})},
        {FloatRecords(3, 0, {1, 2, 3, 4, 9}, 4), Ogre::VET_FLOAT4, floats({1, 2, 3, 4})},
        // Four floats are written for a colour, so four floats are declared.
        {FloatRecords(4, 0, {0.25, 0.5, 0.75, 1}, 4), Ogre::VET_FLOAT4, floats({0.25f, 0.5f, 0.75f, 1})},
        {IntRecords(5, 0, {70000, 9}, 4), Ogre::VET_SHORT1, shorts({4464})},
        {IntRecords(6, 0, {70000, 3, 9}, 4), Ogre::VET_SHORT2, shorts({4464, 3})},
        {IntRecords(7, 0, {1, -1, 65536, 9}, 4), Ogre::VET_SHORT3, shorts({1, 0xFFFF, 0})},
        {IntRecords(8, 0, {5, 6, 7, 131080}, 4), Ogre::VET_SHORT4, shorts({5, 6, 7, 8})},
        // Unknown types: one float, and zeros rather than whatever memory held.
        {FloatRecords(9, 0, {5}, 4), Ogre::VET_FLOAT1, floats({0})},
        {FloatRecords(-3, 0, {5}, 4), Ogre::VET_FLOAT1, floats({0})},
    };
    for (const Case& c : cases) {
        // All cases run the same checks, so the trace names the element type of the one that
        // failed.
        SCOPED_TRACE(TypeOf(c.records.front()));
        const std::string name = Begin();
        ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(0, 0, 1, 1), QuadIndices(),
                                                         Arrays({c.records}), AcGePoint3d(), "m"));
        Ogre::MeshPtr mesh = End(name);
        const Ogre::SubMesh& subMesh = *mesh->getSubMesh(0);
        // A single attribute array has place 0 and so lands on set 1, next to the vertex records'
        // texture coordinates on set 0.
        const Ogre::VertexElement* element = Element(subMesh, Ogre::VES_TEXTURE_COORDINATES, 1);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getType(), c.declared);
        const Ogre::HardwareVertexBufferSharedPtr stream = Buffer(subMesh, element->getSource());
        // The stride must equal the size of the declared type. If the two differed, records after
        // the first would be read from the wrong place.
        EXPECT_EQ(stream->getVertexSize(), c.firstRecord.size());
        EXPECT_EQ(stream->getNumVertices(), 4u);
        const std::vector<std::uint8_t> bytes = Bytes(stream);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + c.firstRecord.size()), c.firstRecord);
        // The last record is checked as well as the first: a wrong stride or a stream filled only
        // in part would show at the end.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - c.firstRecord.size(), bytes.end()), c.firstRecord);
    }
}

TEST_F(ShaderMeshLayout, AttributeArraysOfTheWrongLengthAreLeftOutWhole)
{
    const std::string name = Begin();
    // The quad has four vertices, so the arrays of three and five records do not fit and only the
    // middle one may be stored.
    const AttributeArrays attributes =
        Arrays({FloatRecords(0, 0, {1}, 3), FloatRecords(1, 0, {2, 3}, 4), FloatRecords(0, 0, {4}, 5)});
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(0, 0, 1, 1), QuadIndices(), attributes,
                                                     AcGePoint3d(), "m"));
    // This form takes the set from the records' index plus one, so the fitting array with index 5
    // belongs on set 6.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), kNoVec3, kNoVec2, QuadIndices(),
                                                       Arrays({FloatRecords(0, 4, {1}, 3), FloatRecords(1, 5, {2, 3}, 4)}),
                                                       AcGePoint3d(), "m", kIdentity));
    Ogre::MeshPtr mesh = End(name);
    ASSERT_TRUE(mesh->isLoaded());
    const Ogre::SubMesh& records = *mesh->getSubMesh(0);
    // Position, normal, texture coordinates and one attribute, held in the interleaved buffer and
    // one more.
    EXPECT_EQ(records.vertexData->vertexDeclaration->getElementCount(), 4u);
    EXPECT_EQ(records.vertexData->vertexBufferBinding->getBufferCount(), 2u);
    EXPECT_EQ(Element(records, Ogre::VES_TEXTURE_COORDINATES, 1), nullptr);
    EXPECT_EQ(Element(records, Ogre::VES_TEXTURE_COORDINATES, 3), nullptr);
    ASSERT_NE(Element(records, Ogre::VES_TEXTURE_COORDINATES, 2), nullptr);
    // Leaving out the first array does not move the second one to another set, but its source
    // closes up to 1, so there is no gap in the bindings.
    EXPECT_EQ(Element(records, Ogre::VES_TEXTURE_COORDINATES, 2)->getSource(), 1);
    const Ogre::SubMesh& split = *mesh->getSubMesh(1);
    ExpectElements(split, {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                           {Ogre::VES_TEXTURE_COORDINATES, 6, 1, Ogre::VET_FLOAT2, 8}});
}

TEST_F(ShaderMeshLayout, IndicesPastTheVerticesAreRefusedWithNothingCreated)
{
    const std::string name = Begin();
    // Four vertices allow indices 0 to 3, so 4 is the smallest that must be refused.
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(0, 0, 1, 1), Indices({0, 1, 4}), kNoAttributes,
                                                      AcGePoint3d(), "m"));
    // The first triangle is valid and the bad index closes the second: the whole input is checked,
    // and no shortened sub-mesh is made from the valid part.
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), kNoVec3, kNoVec2, Indices({0, 1, 2, 3, 2, 4}),
                                                        kNoAttributes, AcGePoint3d(), "m", kIdentity));
    EXPECT_FALSE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(FourPositions(), kNoVec3, kNoVec2, Indices({9, 1, 2}),
                                                              kNoAttributes, kNoAttributes, kIdentity, "m"));
    // Only whole triangles are read: a stray last index is not checked.
    EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(0, 0, 1, 1), Indices({0, 1, 3, 4}), kNoAttributes,
                                                     AcGePoint3d(), "m"));
    Ogre::MeshPtr mesh = End(name);
    // Counts the one accepted call, which also shows that the three refusals left nothing in the
    // mesh.
    EXPECT_EQ(mesh->getNumSubMeshes(), 1u);
}

TEST_F(ShaderMeshLayout, EmptyVertexInputIsRefused)
{
    const std::string name = Begin();
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_Shader(PositionDataArray(), kNoIndices, kNoAttributes, AcGePoint3d(), "m"));
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_ShaderEx(kNoVec3, kNoVec3, kNoVec2, kNoIndices, kNoAttributes,
                                                        AcGePoint3d(), "m", kIdentity));
    // A point cloud takes no index array, so here the refusal cannot come from missing indices.
    EXPECT_FALSE(CCreateGLTFObj::CreatePointCloudSubMesh_Shader(kNoVec3, kNoVec3, kNoAttributes, kIdentity, "m"));
    EXPECT_FALSE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(kNoVec3, kNoVec3, kNoVec2, kNoIndices, kNoAttributes,
                                                              kNoAttributes, kIdentity, "m"));
    // A mesh whose every sub-mesh was refused can still be ended and found by name.
    EXPECT_EQ(End(name)->getNumSubMeshes(), 0u);
}

// --- Split arrays and point clouds -----------------------------------------

TEST_F(ShaderMeshLayout, SplitArraysTakeDenseSourcesAndTheSetsTheirRecordsChoose)
{
    const std::string name = Begin();
    // Positions only: one source of 12 bytes.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), kNoVec3, kNoVec2, QuadIndices(), kNoAttributes,
                                                       AcGePoint3d(), "m", kIdentity));
    // Three normals for four positions: no normal source, uvs on source 1.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), Vec3s({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
                                                       FourUvs(), QuadIndices(), kNoAttributes, AcGePoint3d(), "m",
                                                       kIdentity));
    // [A, empty, B] with uvs: A on source 2, B on source 3, sets from index.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(
        FourPositions(), kNoVec3, FourUvs(), QuadIndices(),
        Arrays({FloatRecords(2, 2, {1, 2, 3}, 4), {}, FloatRecords(0, 0, {4}, 4)}), AcGePoint3d(), "m", kIdentity));
    // A low half of 65535 wraps the set to 0, beside the texture coordinates.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), FourNormals(), kNoVec2, QuadIndices(),
                                                       Arrays({FloatRecords(0, 0x1FFFF, {4}, 4)}), AcGePoint3d(), "m",
                                                       kIdentity));
    Ogre::MeshPtr mesh = End(name);
    ASSERT_TRUE(mesh->isLoaded());
    ExpectElements(*mesh->getSubMesh(0), {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12}});
    // One normal too few drops the normals as a whole, and the texture coordinates move up to
    // source 1 instead of leaving it unused.
    ExpectElements(*mesh->getSubMesh(1), {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 0, 1, Ogre::VET_FLOAT2, 8}});
    // Sources follow the order of the arrays, and the empty one takes none. Sets follow the
    // records: index 2 gives set 3 and index 0 gives set 1, so the later source has the lower set.
    ExpectElements(*mesh->getSubMesh(2), {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 0, 1, Ogre::VET_FLOAT2, 8},
                                          {Ogre::VES_TEXTURE_COORDINATES, 3, 2, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 1, 3, Ogre::VET_FLOAT1, 4}});
    // The low 16 bits of 0x1FFFF are 65535, and adding one wraps a 16-bit set number to 0. The
    // elements are taken by their place in the declaration, which also pins down their order.
    const Ogre::VertexDeclaration& wrapped = *mesh->getSubMesh(3)->vertexData->vertexDeclaration;
    ASSERT_EQ(wrapped.getElementCount(), 3u);
    EXPECT_EQ(wrapped.getElement(1)->getSemantic(), Ogre::VES_NORMAL);
    EXPECT_EQ(wrapped.getElement(2)->getSource(), 2);
    EXPECT_EQ(wrapped.getElement(2)->getIndex(), 0);

    const Ogre::SubMesh& third = *mesh->getSubMesh(2);
    // Two floats per vertex in vertex order: (0,0), (1,0), (1,1), (0,1).
    EXPECT_EQ(Values<float>(Buffer(third, 1)), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(Values<float>(Buffer(third, 3)), (std::vector<float>{4, 4, 4, 4}));
}

TEST_F(ShaderMeshLayout, PointCloudIsAPointListWithoutIndices)
{
    const std::string name = Begin();
    const Vec3fArray positions = Vec3s({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // The last normal differs from the others, so the array is not five equal records.
    const Vec3fArray normals = Vec3s({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}});
    // A shift large enough to be seen in the stored positions if it were applied.
    AcGeMatrix3d moved = AcGeMatrix3d::translation(10, 0, 0);
    ASSERT_TRUE(CCreateGLTFObj::CreatePointCloudSubMesh_Shader(positions, normals,
                                                               Arrays({FloatRecords(1, 3, {1, 2}, 5)}), moved, "m"));
    // The same input without normals, to show which of the numbers depend on them.
    ASSERT_TRUE(CCreateGLTFObj::CreatePointCloudSubMesh_Shader(positions, kNoVec3,
                                                               Arrays({FloatRecords(1, 3, {1, 2}, 5)}), moved, "m"));
    Ogre::MeshPtr mesh = End(name);
    ASSERT_TRUE(mesh->isLoaded());
    const Ogre::SubMesh& withNormals = *mesh->getSubMesh(0);
    EXPECT_EQ(withNormals.operationType, Ogre::RenderOperation::OT_POINT_LIST);
    EXPECT_EQ(withNormals.vertexData->vertexCount, 5u);
    // Points are drawn straight from the vertices, so the index data has a count of zero and no
    // buffer.
    EXPECT_EQ(withNormals.indexData->indexCount, 0u);
    EXPECT_FALSE(withNormals.indexData->indexBuffer);
    // Index 3 puts the attribute on set 4; position and normal come first, which leaves source 2
    // for it.
    ExpectElements(withNormals, {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                                 {Ogre::VES_NORMAL, 0, 1, Ogre::VET_FLOAT3, 12},
                                 {Ogre::VES_TEXTURE_COORDINATES, 4, 2, Ogre::VET_FLOAT2, 8}});
    // Float 12 is the x of vertex 4, since each position has three floats. An applied shift would
    // make it 14.
    EXPECT_EQ(Values<float>(Buffer(withNormals, 0))[12], 4.0f) << "the transform is not applied";
    // Without normals the attribute's source falls from 2 to 1, while its set stays 4 because that
    // comes from the record.
    ExpectElements(*mesh->getSubMesh(1), {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 4, 1, Ogre::VET_FLOAT2, 8}});
}

TEST_F(ShaderMeshLayout, LineListIsLaidOutAsAPointCloudWithLineIndices)
{
    const std::string name = Begin();
    const Vec3fArray positions = Vec3s({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    const Vec3fArray normals = Vec3s({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}});
    AcGeMatrix3d moved = AcGeMatrix3d::translation(10, 0, 0);
    // Two lines and a stray fifth index, which is dropped unchecked.
    ASSERT_TRUE(CCreateGLTFObj::CreateLineListSubMesh_Shader(positions, normals, Indices({0, 1, 3, 4, 9}),
                                                             Arrays({FloatRecords(1, 3, {1, 2}, 5)}), moved, "m"));
    // No indices: the vertices in pairs.
    ASSERT_TRUE(CCreateGLTFObj::CreateLineListSubMesh_Shader(positions, kNoVec3, kNoIndices, kNoAttributes, moved, "m"));
    Ogre::MeshPtr mesh = End(name);
    ASSERT_TRUE(mesh->isLoaded());
    const Ogre::SubMesh& indexed = *mesh->getSubMesh(0);
    EXPECT_EQ(indexed.operationType, Ogre::RenderOperation::OT_LINE_LIST);
    EXPECT_EQ(indexed.vertexData->vertexCount, 5u);
    ASSERT_TRUE(indexed.indexData->indexBuffer);
    // 5 / 2 = 2 whole lines, and so 4 indices; the trailing 9 exceeds the five vertices but is not
    // part of a line.
    EXPECT_EQ(indexed.indexData->indexCount, 4u);
    ExpectElements(indexed, {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                             {Ogre::VES_NORMAL, 0, 1, Ogre::VET_FLOAT3, 12},
                             {Ogre::VES_TEXTURE_COORDINATES, 4, 2, Ogre::VET_FLOAT2, 8}});
    // Again the x of vertex 4, which the shift by 10 would turn into 14.
    EXPECT_EQ(Values<float>(Buffer(indexed, 0))[12], 4.0f) << "the transform is not applied";
    const Ogre::SubMesh& pairs = *mesh->getSubMesh(1);
    EXPECT_EQ(pairs.operationType, Ogre::RenderOperation::OT_LINE_LIST);
    // A count of zero and no buffer: Ogre then takes the vertices in their stored order.
    EXPECT_EQ(pairs.indexData->indexCount, 0u);
    EXPECT_FALSE(pairs.indexData->indexBuffer);
    ExpectElements(pairs, {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12}});
}

TEST_F(ShaderMeshLayout, LineListWithoutAWholeLineIsRefused)
{
    const std::string name = Begin();
    const struct {
        const char* what;
        Vec3fArray positions;
        IndexArray indices;
    } cases[] = {
        {"no positions", kNoVec3, Indices({0, 1})},
        {"one index", FourPositions(), Indices({0})},
        {"an index past the vertices", FourPositions(), Indices({0, 1, 2, 4})},
        {"one vertex and no indices", Vec3s({{0, 0, 0}}), kNoIndices},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(CCreateGLTFObj::CreateLineListSubMesh_Shader(c.positions, kNoVec3, c.indices, kNoAttributes,
                                                                  kIdentity, "m"))
            << c.what;
    EXPECT_EQ(End(name)->getNumSubMeshes(), 0u);
}

TEST_F(ShaderMeshLayout, SplitArrayPointAndTransformChangeNothing)
{
    const std::string name = Begin();
    AcGeMatrix3d scaled;
    // Sets the three diagonal entries to a uniform scale of 3, which would turn the position (1,
    // 1, 0) into (3, 3, 0).
    scaled.entry[0][0] = scaled.entry[1][1] = scaled.entry[2][2] = 3.0;
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), FourNormals(), FourUvs(), QuadIndices(),
                                                       kNoAttributes, AcGePoint3d(), "m", kIdentity));
    // Differs from the call above in the point and the matrix alone, so a difference in the stored
    // bytes could only come from those two.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(FourPositions(), FourNormals(), FourUvs(), QuadIndices(),
                                                       kNoAttributes, AcGePoint3d(5, 6, 7), "m", scaled));
    Ogre::MeshPtr mesh = End(name);
    // Sources 0, 1 and 2 are positions, normals and texture coordinates. Comparing raw bytes needs
    // no expected values and allows no rounding.
    for (unsigned short source = 0; source < 3; ++source)
        EXPECT_EQ(Bytes(Buffer(*mesh->getSubMesh(0), source)), Bytes(Buffer(*mesh->getSubMesh(1), source)));
}

// --- Instanced sub-meshes --------------------------------------------------

TEST_F(ShaderMeshLayout, InstancedTransformMovesPositionsAndLeavesNormals)
{
    AcGeMatrix3d scaled;
    scaled.entry[0][0] = scaled.entry[1][1] = scaled.entry[2][2] = 2.0;
    // A transform and the first two positions it should produce, written as six floats. The
    // untransformed ones are (0, 0, 0) and (1, 0, 0).
    struct Case {
        AcGeMatrix3d transform;
        std::vector<float> firstPositions;
    } cases[] = {
        {AcGeMatrix3d(), {0, 0, 0, 1, 0, 0}},
        {AcGeMatrix3d::translation(10, 0, 0), {10, 0, 0, 11, 0, 0}},
        {scaled, {0, 0, 0, 2, 0, 0}},
    };
    // Normals in different directions, one of them with uneven components, so that scaled,
    // reordered or replaced normals would show.
    const Vec3fArray normals = Vec3s({{0, 0.6f, 0.8f}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}});
    for (const Case& c : cases) {
        const std::string name = Begin();
        ASSERT_TRUE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(FourPositions(), normals, FourUvs(), QuadIndices(),
                                                                 kNoAttributes, kNoAttributes, c.transform, "m"));
        Ogre::MeshPtr mesh = End(name);
        const Ogre::SubMesh& subMesh = *mesh->getSubMesh(0);
        const std::vector<float> positions = Values<float>(Buffer(subMesh, 0));
        // The shift gives x values 10 and 11; the scale leaves the origin in place and moves 1 to
        // 2.
        EXPECT_EQ(std::vector<float>(positions.begin(), positions.begin() + 6), c.firstPositions);
        // The same values are expected for all three transforms. Under the scale by 2, a
        // transformed first normal would read (0, 1.2, 1.6).
        EXPECT_EQ(Values<float>(Buffer(subMesh, 1)), (std::vector<float>{0, 0.6f, 0.8f, 0, 0, 1, 0, 0, 1, 1, 0, 0}));
        EXPECT_EQ(Values<float>(Buffer(subMesh, 2)), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
    }
}

TEST_F(ShaderMeshLayout, PerInstanceStreamsTakeTheSetsAboveThePerVertexOnes)
{
    const std::string name = Begin();
    // No per-vertex arrays: per-instance sets 1 and 2.
    ASSERT_TRUE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(
        FourPositions(), kNoVec3, kNoVec2, QuadIndices(), kNoAttributes,
        Arrays({FloatRecords(2, 40, {1, 2, 3}, 3), FloatRecords(0, 40, {1}, 7)}), kIdentity, "m"));
    // Per-vertex indices 0 and 3 (sets 1 and 4): M = 4; [empty, P] puts P on set 5.
    ASSERT_TRUE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(
        FourPositions(), kNoVec3, kNoVec2, QuadIndices(),
        Arrays({FloatRecords(0, 0, {1}, 4), FloatRecords(0, 3, {1}, 4)}),
        Arrays({{}, FloatRecords(3, 0, {1, 2, 3, 4}, 10), FloatRecords(0, 0, {5}, 2)}), kIdentity, "m"));
    // All components plus A and P: sources 0..4. A wrong-length per-vertex
    // array (index 6) is left out but still lifts the per-instance sets.
    ASSERT_TRUE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(
        FourPositions(), FourNormals(), FourUvs(), QuadIndices(),
        Arrays({FloatRecords(1, 1, {1, 2}, 4), FloatRecords(0, 6, {1}, 2)}), Arrays({FloatRecords(2, 0, {9, 8, 7}, 4)}),
        kIdentity, "m"));
    Ogre::MeshPtr mesh = End(name);
    ASSERT_TRUE(mesh->isLoaded());

    // With no per-vertex arrays the per-instance sets start at 1. The arrays have 3 and 7 records
    // for four vertices and are both kept, since their length is not tied to the vertex count, and
    // their index 40 has no effect.
    ExpectElements(*mesh->getSubMesh(0), {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 1, 1, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 2, 2, Ogre::VET_FLOAT1, 4}});
    // The highest per-vertex set is 3 + 1 = 4, so the per-instance arrays follow on 5 and 6. The
    // empty one uses up neither a set nor a source.
    ExpectElements(*mesh->getSubMesh(1), {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 1, 1, Ogre::VET_FLOAT1, 4},
                                          {Ogre::VES_TEXTURE_COORDINATES, 4, 2, Ogre::VET_FLOAT1, 4},
                                          {Ogre::VES_TEXTURE_COORDINATES, 5, 3, Ogre::VET_FLOAT4, 16},
                                          {Ogre::VES_TEXTURE_COORDINATES, 6, 4, Ogre::VET_FLOAT1, 4}});
    // Index 1 gives set 2. The array with index 6 would have been set 7; it is not stored, yet the
    // per-instance array still starts above it, on set 8.
    ExpectElements(*mesh->getSubMesh(2), {{Ogre::VES_POSITION, 0, 0, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_NORMAL, 0, 1, Ogre::VET_FLOAT3, 12},
                                          {Ogre::VES_TEXTURE_COORDINATES, 0, 2, Ogre::VET_FLOAT2, 8},
                                          {Ogre::VES_TEXTURE_COORDINATES, 2, 3, Ogre::VET_FLOAT2, 8},
                                          {Ogre::VES_TEXTURE_COORDINATES, 8, 4, Ogre::VET_FLOAT3, 12}});

    const Ogre::SubMesh& second = *mesh->getSubMesh(1);
    // Source 3 is the array of ten records: position has source 0 and the two per-vertex
    // attributes have 1 and 2.
    const Ogre::HardwareVertexBufferSharedPtr perInstance = Buffer(second, 3);
    EXPECT_EQ(perInstance->getNumVertices(), 10u) << "a per-instance stream holds its own records";
    EXPECT_TRUE(perInstance->isInstanceData());
    // A step rate of 1 moves on to the next record with each instance.
    EXPECT_EQ(perInstance->getInstanceDataStepRate(), 1u);
    // The per-vertex stream of the same sub-mesh must keep advancing with each vertex, so the
    // instance flag belongs to single buffers.
    EXPECT_FALSE(Buffer(second, 1)->isInstanceData());
    // Source 4 holds its four records of three floats one after another, 12 values in all.
    EXPECT_EQ(Values<float>(Buffer(*mesh->getSubMesh(2), 4)), (std::vector<float>{9, 8, 7, 9, 8, 7, 9, 8, 7, 9, 8, 7}));
}

} // namespace
