// Bad host data for the shader-mesh builder: sub-mesh calls without a
// builder, empty and mismatched arrays, indices beyond the vertices,
// attribute records of unknown element types or colliding sets, more
// attributes than the render system has, NaN and inverted bounds, NaN
// positions and transforms. Every mesh that comes out is placed and drawn.
#include "BadInputKit.h"

#include <OgreException.h>

#include <cstring>
#include <functional>

namespace {

using namespace badinput;

// The four corners repeat through i % 4, so more than four positions fall on top of earlier ones:
// position 4 equals position 0. The points lie in the plane z = 0, at the distance half from the
// centre along x and y.
Vec3fArray Positions(int count, float half = 0.2f)
{
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vec3fArray positions;
    positions.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
        positions[i] = OSGVec3f(corners[i % 4][0] * half, corners[i % 4][1] * half, 0);
    return positions;
}

// The count is free of the number of positions on purpose, since some cases need normals that are
// too few.
Vec3fArray Normals(int count)
{
    Vec3fArray normals;
    normals.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
        normals[i] = OSGVec3f(0, 0, 1);
    return normals;
}

Vec2fArray Uvs(int count)
{
    Vec2fArray uvs;
    uvs.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
        uvs[i] = OSGVec2f(0.5f, 0.5f);
    return uvs;
}

IndexArray Indices(std::initializer_list<unsigned short> values)
{
    IndexArray indices;
    for (unsigned short v : values)
        indices.append(v);
    return indices;
}

// `count` records of one element type, given as any 32-bit number.
VertexElementArray Records(int type, int index, size_t count, double value = 0.5)
{
    // Creates the records first and then fills them in place. The count may differ from the vertex
    // count, which is how the mismatched cases are made.
    VertexElementArray records(count);
    for (GLTFUtils::VertexElementData& record : records) {
        // Copying raw bytes lets the type field hold numbers such as 99 or -1 that match no
        // enumerator.
        std::int32_t raw = type;
        std::memcpy(&record.type, &raw, sizeof raw);
        // Four components are filled whatever the type, so a reader that takes fewer still finds
        // the wanted value, NaN included.
        for (int c = 0; c < 4; ++c)
            record.value.d[c] = value;
        record.index = index;
    }
    return records;
}

AttributeArrays Attributes(std::initializer_list<VertexElementArray> arrays)
{
    AttributeArrays out;
    // The length is set before the assignments because the loop writes by index. An empty inner
    // array is kept as an entry and is not dropped.
    out.setLogicalLength(static_cast<int>(arrays.size()));
    int i = 0;
    for (const VertexElementArray& a : arrays)
        out[i++] = a;
    return out;
}

AttributeArrays ManyAttributes(int count)
{
    AttributeArrays out;
    out.setLogicalLength(count);
    // Four records match the four vertices, and the indices run from 0 to count - 1. With 24
    // arrays the number of attributes is the only thing out of range.
    for (int i = 0; i < count; ++i)
        out[i] = Records(3, i, 4);
    return out;
}

// Cuts the square to its first vertices, so the count should be 0 to 4. Vertices(0) is the case
// without vertices.
PositionDataArray Vertices(int count)
{
    PositionDataArray vertices = SquareVertices(0, 0, 0.2);
    vertices.setLogicalLength(count);
    return vertices;
}

AcGeMatrix3d NaNMatrix()
{
    // One NaN sits in the rotation and scale part, the other in the translation along y, so both
    // parts of the transform are bad.
    AcGeMatrix3d m;
    m.entry[0][0] = kNaN;
    m.entry[1][3] = kNaN;
    return m;
}

// Two triangles that share the edge from 0 to 2. Index 3 is the highest, so at least four vertices
// are needed.
const IndexArray kSquare = Indices({0, 1, 2, 0, 2, 3});
const AttributeArrays kNoAttributes;
const Vec3fArray kNoVec3;
const Vec2fArray kNoVec2;
const AcGePoint3d kPoint;

// The call is stored and not run at once, so one table can be used both with and without an open
// builder. The flag holds only while a builder is open.
struct SubMeshCase {
    const char* what;
    std::function<bool()> call;
    bool added; // the documented answer
};

std::vector<SubMeshCase> SubMeshCases()
{
    // The lambdas copy this string and the identity matrix. They run after this function has
    // returned, so capturing by reference would leave them dangling.
    const CString m = kSentinelMaterial;
    const AcGeMatrix3d identity;
    // Refusals come from missing positions, an index past the end, or no whole triangle.
    // Attributes of odd length, type or value do not prevent the build. Two indices are refused by
    // this builder, although CreateObj accepts them.
    return {
        // Interleaved records.
        {"records: no vertices", [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(0), kSquare, kNoAttributes, kPoint, m); }, false},
        {"records: an index past the vertices",
         [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), Indices({0, 1, 4}), kNoAttributes, kPoint, m); }, false},
        {"records: the largest index",
         [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), Indices({65535, 1, 2}), kNoAttributes, kPoint, m); }, false},
        {"records: no whole triangle", [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), Indices({0, 1}), kNoAttributes, kPoint, m); }, false},
        {"records: attributes of other lengths",
         [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, Attributes({Records(2, 0, 3), Records(1, 0, 5)}), kPoint, m); },
         true},
        {"records: unknown element types",
         [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, Attributes({Records(99, 0, 4), Records(-1, 0, 4)}), kPoint, m); },
         true},
        {"records: NaN attribute values",
         [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, Attributes({Records(3, 0, 4, kNaN)}), kPoint, m); }, true},
        {"records: more attributes than the render system has",
         [=] { return CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, ManyAttributes(24), kPoint, m); }, true},
        // Split arrays.
        {"split: no positions", [=] { return CCreateGLTFObj::CreateSubMesh_ShaderEx(kNoVec3, Normals(4), Uvs(4), kSquare, kNoAttributes, kPoint, m, identity); }, false},
        {"split: an index past the positions",
         [=] { return CCreateGLTFObj::CreateSubMesh_ShaderEx(Positions(4), kNoVec3, kNoVec2, Indices({0, 1, 9}), kNoAttributes, kPoint, m, identity); }, false},
        {"split: normals and uvs of other lengths",
         [=] { return CCreateGLTFObj::CreateSubMesh_ShaderEx(Positions(4), Normals(3), Uvs(7), kSquare, kNoAttributes, kPoint, m, identity); }, true},
        {"split: colliding and wrapped texture-coordinate sets",
         [=] {
             // Index 2 is given twice and collides directly. The index -1 becomes 65535 when cut
             // to 16 unsigned bits, so the last two arrays collide as well.
             return CCreateGLTFObj::CreateSubMesh_ShaderEx(Positions(4), Normals(4), Uvs(4), kSquare,
                                                           Attributes({Records(1, 2, 4), Records(1, 2, 4), Records(0, 65535, 4),
                                                                       Records(0, -1, 4)}),kPoint, m, identity);
         },
         true},
        {"split: NaN positions",
         [=] {
             // Vertex 2 belongs to both triangles of kSquare, so the NaN touches the whole square.
             // This builder still accepts it, whereas CreateObj refuses a NaN position.
             Vec3fArray positions = Positions(4);
             positions[2] = OSGVec3f(std::nanf(""), 0, 0);
             return CCreateGLTFObj::CreateSubMesh_ShaderEx(positions, kNoVec3, kNoVec2, kSquare, kNoAttributes, kPoint, m, NaNMatrix());
         },
         true},
        // Point clouds.
        {"points: no positions", [=] { return CCreateGLTFObj::CreatePointCloudSubMesh_Shader(kNoVec3, Normals(2), kNoAttributes, identity, m); }, false},
        {"points: mismatched normals and attributes",
         [=] { return CCreateGLTFObj::CreatePointCloudSubMesh_Shader(Positions(5), Normals(2), Attributes({Records(2, 0, 4), VertexElementArray()}), identity, m); },
         true},
        // Instanced.
        {"instanced: no positions",
         [=] { return CCreateGLTFObj::CreateInstanceSubMesh_Shader(kNoVec3, kNoVec3, kNoVec2, kSquare, kNoAttributes, Attributes({Records(3, 0, 2)}), identity, m); },
         false},
        {"instanced: an index past the positions",
         [=] { return CCreateGLTFObj::CreateInstanceSubMesh_Shader(Positions(4), kNoVec3, kNoVec2, Indices({0, 4, 1}), kNoAttributes, kNoAttributes, identity, m); }, false},
        {"instanced: a NaN transform and unknown instance types",
         [=] {
             // The per-instance arrays hold 3, 0 and 1 records, so they disagree about the number
             // of instances as well as having an unknown type first.
             return CCreateGLTFObj::CreateInstanceSubMesh_Shader(Positions(4), Normals(4), Uvs(4), kSquare, kNoAttributes,
                                                                 Attributes({Records(77, 0, 3), VertexElementArray(), Records(3, 0, 1)}), NaNMatrix(), m);
         },
         true},
        {"instanced: per-vertex sets near the limit",
         [=] {
             // 65534 is one below the largest 16-bit number, so numbering that continues after
             // this set soon reaches the end of that range.
             return CCreateGLTFObj::CreateInstanceSubMesh_Shader(Positions(4), kNoVec3, kNoVec2, kSquare, Attributes({Records(0, 65534, 4)}),
                                                                 Attributes({Records(3, 0, 2)}), identity, m);
         },
         true},
    };
}

class ShaderMeshBadInput : public BadInputTest {
protected:
    // The mesh is placed as an entity and drawn; it goes again afterwards.
    void PlaceAndRelease(const CString& mesh, const std::string& what, bool expectDrawn = false)
    {
        CString entity;
        // The mesh name is used for the node too. A failed ASSERT ends only this helper, so the
        // calling loop goes on with its next case.
        ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh, "badinput/shader", mesh,
                                                 AcGeMatrix3d::translation(0.3, 0.3, 0), 0, 1.0, false, entity, 3));
        // Looks for the sentinel colour at the point the mesh was moved to. It is optional because
        // a mesh with NaN positions or an odd transform need not show there.
        if (expectDrawn) {
            EXPECT_TRUE(Shows(engine().Render(), Ogre::Vector3(0.3f, 0.3f, 0), kSentinelColour)) << "the mesh was culled";
        }
        ExpectStillUsable(what);
        EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings(entity, true, false));
        // The mesh has to go with its entity. BeginMesh_Shader throws for a name that is still
        // held, so a leftover would break a later use of that name.
        EXPECT_FALSE(CCreateGLTFObj::IsMeshExists(mesh));
    }
};

TEST_F(ShaderMeshBadInput, SubMeshOperationsWithoutABuilderDoNothing)
{
    // Closing without an open builder must do nothing. It comes first, so the calls below also run
    // after a stray end.
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(), AcGePoint3d());
    // Every row expects false here, even those marked as added, because without a builder there is
    // nothing to add to.
    for (SubMeshCase& c : SubMeshCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call());
    }
    ExpectStillUsable("no builder");
}

TEST_F(ShaderMeshBadInput, BadSubMeshesAreRefusedOrBuiltAsDocumented)
{
    int index = 0;
    for (SubMeshCase& c : SubMeshCases()) {
        SCOPED_TRACE(c.what);
        const CString mesh(("badinput/shader-" + std::to_string(index++)).c_str());
        // Opens a new builder for each case under its own name. The sub-mesh calls find it without
        // being given the mesh.
        CCreateGLTFObj::BeginMesh_Shader(mesh);
        EXPECT_EQ(c.call(), c.added);
        // A good sub-mesh next to it still goes in.
        EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, kNoAttributes, kPoint, kSentinelMaterial));
        // The bounds come from the caller at the end. This box fits the good square of half size
        // 0.2 and gives the flat mesh some depth.
        CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.2, -0.2, -0.1), AcGePoint3d(0.2, 0.2, 0.1));
        PlaceAndRelease(mesh, c.what);
    }
}

struct BoundsCase {
    const char* what;
    AcGePoint3d minimum, maximum;
};

// Only the box is wrong in these cases. The geometry is the ordinary square, which the empty box
// at the origin does not cover.
const BoundsCase kBounds[] = {
    {"NaN corners", AcGePoint3d(kNaN, kNaN, kNaN), AcGePoint3d(kNaN, kNaN, kNaN)},
    {"one NaN coordinate", AcGePoint3d(-1, kNaN, -1), AcGePoint3d(1, 1, 1)},
    {"infinite corners", AcGePoint3d(-kInf, -kInf, -kInf), AcGePoint3d(kInf, kInf, kInf)},
    {"corners beyond float range", AcGePoint3d(-1e300, 0, 0), AcGePoint3d(1e300, 1, 1)},
    {"swapped corners", AcGePoint3d(1, 1, 1), AcGePoint3d(-1, -1, -1)},
    {"an empty box", AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)},
};

TEST_F(ShaderMeshBadInput, BoundsThatAreNoBox)
{
    int index = 0;
    for (const BoundsCase& c : kBounds) {
        SCOPED_TRACE(c.what);
        const CString mesh(("badinput/bounds-" + std::to_string(index++)).c_str());
        CCreateGLTFObj::BeginMesh_Shader(mesh);
        ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, kNoAttributes, kPoint, kSentinelMaterial));
        // The bad corners enter here, after the geometry. The mesh must still be registered, which
        // the next line requires before placing it.
        CCreateGLTFObj::EndMesh_Shader(c.minimum, c.maximum);
        ASSERT_TRUE(CCreateGLTFObj::IsMeshExists(mesh));
        // Passing true asks for the mesh to be seen on screen. Merely surviving is not enough:
        // unusable bounds must not cause it to be culled.
        PlaceAndRelease(mesh, c.what, true);
    }
}

TEST_F(ShaderMeshBadInput, NamesWithANulVeryLongNamesAndNamesThatExist)
{
    CCreateGLTFObj::BeginMesh_Shader(NameWithNul("badinput/nul-shader", "tail"));
    // The material name carries a tail too, so both names of the sub-mesh are read up to their
    // NUL.
    EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, kNoAttributes, kPoint, NameWithNul(kSentinelMaterial.GetString(), "x")));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-1, -1, -1), AcGePoint3d(1, 1, 1));
    EXPECT_TRUE(CCreateGLTFObj::IsMeshExists("badinput/nul-shader"));
    PlaceAndRelease("badinput/nul-shader", "a name with a NUL");

    CCreateGLTFObj::BeginMesh_Shader(VeryLongName('s'));
    EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, kNoAttributes, kPoint, kSentinelMaterial));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-1, -1, -1), AcGePoint3d(1, 1, 1));
    // The mesh is released by a newly built copy of the name, so the full text has to match the
    // one given at the start.
    PlaceAndRelease(VeryLongName('s'), "a very long name");

    // A name the mesh manager holds already: the engine's exception, and no
    // builder to add to afterwards.
    EXPECT_THROW(CCreateGLTFObj::BeginMesh_Shader(kSentinelMesh), Ogre::Exception);
    // False shows that the failed begin left no half-open builder. If it had, this square would go
    // into a mesh that the caller believes was never started.
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_Shader(Vertices(4), kSquare, kNoAttributes, kPoint, kSentinelMaterial));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-1, -1, -1), AcGePoint3d(1, 1, 1));
    ExpectStillUsable("a name that exists");
}

} // namespace
