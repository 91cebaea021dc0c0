// Bad host data for the immediate meshes and the entity operations: empty
// and mismatched arrays, indices beyond the vertices, NaN and infinite
// coordinates and transforms, names with a NUL inside and very long names,
// unknown meshes and taken node names.
#include "BadInputKit.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreManualObject.h>
#include <OgreSceneNode.h>

namespace {

using namespace badinput;

// A square cut to its first three vertices. The highest valid index is therefore 2, which the
// index cases below count on.
PositionDataArray Triangle()
{
    PositionDataArray vertices = SquareVertices(0, 0, 0.3);
    vertices.setLogicalLength(3);
    return vertices;
}

IndexArray Indices(std::initializer_list<unsigned short> values)
{
    IndexArray indices;
    for (unsigned short v : values)
        indices.append(v);
    return indices;
}

// Only vertex 1 is replaced, and the index list {0, 1, 2} uses it. The two remaining vertices are
// ordinary, so one bad corner has to be enough for a refusal.
PositionDataArray WithPosition(double x, double y, double z)
{
    PositionDataArray vertices = Triangle();
    vertices[1].position = AcGePoint3d(x, y, z);
    return vertices;
}

// The table is shared by CreateObj and CreateSubMesh, so a change to an expected answer applies to
// both.
struct GeometryCase {
    const char* what;
    PositionDataArray vertices;
    IndexArray indices;
    AcGePoint3d base;
    bool accepted; // the documented answer of CreateObj and CreateSubMesh
};

std::vector<GeometryCase> GeometryCases()
{
    // Indices are taken in whole groups of three. {0, 1, 2, 9} gives one triangle and leaves 9
    // unread, so it is accepted, and {0, 1} gives no triangle and is accepted too. In {0, 1, 3}
    // the 3 is used and is the first number past three vertices, so it is refused. 1e300 is
    // refused because it becomes infinite as a float.
    return {
        {"no vertices and no indices", PositionDataArray(), IndexArray(), AcGePoint3d(), true},
        {"indices without vertices", PositionDataArray(), Indices({0, 1, 2}), AcGePoint3d(), false},
        {"an index past the last vertex", Triangle(), Indices({0, 1, 3}), AcGePoint3d(), false},
        {"the largest index", Triangle(), Indices({0, 65535, 2}), AcGePoint3d(), false},
        {"a bad index in the ignored tail", Triangle(), Indices({0, 1, 2, 9}), AcGePoint3d(), true},
        {"fewer than three indices", Triangle(), Indices({0, 1}), AcGePoint3d(), true},
        {"a NaN position", WithPosition(kNaN, 0, 0), Indices({0, 1, 2}), AcGePoint3d(), false},
        {"an infinite position", WithPosition(0, kInf, 0), Indices({0, 1, 2}), AcGePoint3d(), false},
        {"a position beyond float range", WithPosition(1e300, 0, 0), Indices({0, 1, 2}), AcGePoint3d(), false},
        {"a NaN base point", Triangle(), Indices({0, 1, 2}), AcGePoint3d(kNaN, kNaN, kNaN), false},
        {"an infinite base point", Triangle(), Indices({0, 1, 2}), AcGePoint3d(-kInf, 0, 0), false},
    };
}

using MeshBadInput = BadInputTest;

TEST_F(MeshBadInput, CreateObjWithBadGeometry)
{
    for (GeometryCase& c : GeometryCases()) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that each case starts with an empty name. Otherwise the name
        // from an accepted case would make a later refusal look like a success.
        CString name;
        EXPECT_EQ(CCreateGLTFObj::CreateObj(c.vertices, c.indices, c.base, kSentinelMaterial, name), c.accepted);
        EXPECT_EQ(!name.IsEmpty(), c.accepted) << "a name is handed back only for a made object";
        ExpectStillUsable(c.what);
        // Only accepted cases leave something to remove. The object is destroyed after the check,
        // so the check runs while it is still in the scene.
        if (!name.IsEmpty())
            engine().scene->destroyManualObject(name.GetString());
    }
}

// BeginMesh, CreateSubMesh and EndMesh share an open mesh that is not passed between them, so the
// calls have to come in this order. A refused sub-mesh must leave that mesh open for the next one.
TEST_F(MeshBadInput, SubMeshesWithBadGeometry)
{
    int mesh = 0;
    for (GeometryCase& c : GeometryCases()) {
        SCOPED_TRACE(c.what);
        const CString name(("badinput/mesh-" + std::to_string(mesh++)).c_str());
        CCreateGLTFObj::BeginMesh(name);
        EXPECT_EQ(CCreateGLTFObj::CreateSubMesh(c.vertices, c.indices, c.base, kSentinelMaterial), c.accepted);
        // A good sub-mesh after the bad one still goes in.
        EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh(Triangle(), Indices({0, 1, 2}), AcGePoint3d(), kSentinelMaterial));
        CCreateGLTFObj::EndMesh();
        // Stops here if the mesh is missing, because placing an unknown mesh raises an engine
        // exception.
        ASSERT_TRUE(CCreateGLTFObj::IsMeshExists(name));
        CString entity;
        // The mesh name doubles as the node name. It differs for each case, so node names do not
        // clash. The entity's name comes back through the reference and is needed for the release.
        ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), name, "badinput/meshes", name, AcGeMatrix3d(), 0, 1.0,
                                                 false, entity, 1));
        ExpectStillUsable(c.what);
        EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings(entity, true, false));
        // Releasing the entity with these flags takes its mesh along, which also frees the mesh
        // name.
        EXPECT_FALSE(CCreateGLTFObj::IsMeshExists(name));
    }
}

// Overwrites every entry, the bottom row included. Filled(0) is therefore a true zero matrix and
// not an identity without rotation.
AcGeMatrix3d Filled(double value)
{
    AcGeMatrix3d m;
    for (auto& row : m.entry)
        for (double& e : row)
            e = value;
    return m;
}

// Starts from identity, so the single changed entry is the only thing wrong. Column 3 holds the
// translation: WithEntry(0, 3, v) moves by v along x.
AcGeMatrix3d WithEntry(int row, int column, double value)
{
    AcGeMatrix3d m;
    m.entry[row][column] = value;
    return m;
}

// The flag is the expected answer both for placing a new node and for moving an existing one.
struct TransformCase {
    const char* what;
    AcGeMatrix3d transform;
    bool placeable; // finite position, orientation and scale
};

// What decides is whether the parts are finite as floats, not whether the matrix is sensible. A
// zero matrix and a bottom row with a 5 are accepted, while -1e300 is refused because it turns
// infinite as a float.
const TransformCase kTransforms[] = {
    {"all NaN", Filled(kNaN), false},
    {"all infinite", Filled(kInf), false},
    {"a NaN translation", WithEntry(0, 3, kNaN), false},
    {"an infinite scale", WithEntry(1, 1, kInf), false},
    {"a NaN rotation entry", WithEntry(0, 1, kNaN), false},
    {"a translation beyond float range", WithEntry(2, 3, -1e300), false},
    {"all zero", Filled(0), true},
    {"a projective bottom row", WithEntry(3, 0, 5), true},
};

// A transform that would give a node NaN or infinite parts is refused: no
// object node or entity is made, and an existing node keeps its placement.
// The engine would stop the process on its assertions otherwise.
TEST_F(MeshBadInput, EntitiesPlacedAndMovedWithBadTransforms)
{
    // Numbering gives each case a node of its own. A node that already exists takes the entity
    // whatever the transform says, so a repeated name would hide a refusal.
    int index = 0;
    for (const TransformCase& c : kTransforms) {
        SCOPED_TRACE(c.what);
        const std::string node = "badinput/placed-" + std::to_string(index++);
        CString entity;
        // The base point is NaN in every case, yet the two placeable transforms are still expected
        // to succeed. The answer depends on the transform alone.
        EXPECT_EQ(CCreateGLTFObj::CreateEntity(AcGePoint3d(kNaN, kNaN, kNaN), kSentinelMesh, "badinput/placed",
                                               node.c_str(), c.transform, 3, 1.0, false, entity, 1),
                  c.placeable);
        // A refusal must come before the node is made. Otherwise an empty node would keep the name
        // taken.
        EXPECT_EQ(engine().scene->hasSceneNode(node), c.placeable);
        EXPECT_EQ(!entity.IsEmpty(), c.placeable);
        ExpectStillUsable(std::string("placed: ") + c.what);

        // The sentinel's own node, moved by the transform and back.
        EXPECT_EQ(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), kSentinelLayer, kSentinelNode, c.transform), c.placeable);
        // Rendering between the move and the restore makes the engine draw with the new placement.
        // Without it the identity below would replace the transform before it was ever used.
        engine().Render();
        EXPECT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), kSentinelLayer, kSentinelNode, AcGeMatrix3d()));
        ExpectStillUsable(std::string("moved: ") + c.what);
    }
    // A node that exists keeps its placement and takes the entity whatever the
    // transform says.
    CString entity;
    // The same all-NaN matrix was refused above for a new node. It is accepted here because the
    // node is already there.
    EXPECT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), kSentinelMesh, kSentinelLayer, kSentinelNode, Filled(kNaN), 0,
                                             1.0, false, entity, 1));
    EXPECT_FALSE(entity.IsEmpty());
    ExpectStillUsable("existing node");
}

TEST_F(MeshBadInput, AlphaAndInstanceCountsOutOfRange)
{
    const double alphas[] = {kNaN, -kInf, kInf, -1.0, 1e300};
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const int counts[] = {0, -1, -2147483647 - 1, 2};
    int index = 0;
    // Five alphas times four counts give 20 entities, each on its own node, and nothing removes
    // them before the check at the end.
    for (double alpha : alphas)
        for (int count : counts) {
            const std::string what = "alpha " + std::to_string(alpha) + ", instances " + std::to_string(count);
            SCOPED_TRACE(what);
            CString entity;
            // Even zero and negative instance counts are accepted, so the answer does not report
            // an unusable count.
            EXPECT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), kSentinelMesh, "badinput/alpha",
                                                     ("badinput/alpha-" + std::to_string(index++)).c_str(),
                                                     AcGeMatrix3d::translation(0.1, 0.1, 0), 0xFFFFFFFFu, alpha,
                                                     false, entity, count));
        }
    ExpectStillUsable("alphas and counts");
}

TEST_F(MeshBadInput, UnknownMeshesAndTakenNodeNamesRaiseTheEnginesErrorAndLoseNothing)
{
    CString entity;
    EXPECT_THROW(CCreateGLTFObj::CreateEntity(AcGePoint3d(), "badinput/no-such-mesh", "badinput/unknown", "unknown-node",
                                              AcGeMatrix3d(), 0, 1.0, false, entity, 1),
                 Ogre::Exception);
    // The output name must stay empty when the call throws, or a caller could go on to use an
    // entity that was never made.
    EXPECT_TRUE(entity.IsEmpty());
    ExpectStillUsable("unknown mesh");
    // The sentinel's object node name, asked for under another layer.
    EXPECT_THROW(CCreateGLTFObj::CreateEntity(AcGePoint3d(), kSentinelMesh, "badinput/other-layer", kSentinelNode,
                                              AcGeMatrix3d(), 0, 1.0, false, entity, 1),
                 Ogre::Exception);
    ExpectStillUsable("taken node name");
    // A different node name from the first attempt, so a node left behind there could not be the
    // cause of this exception.
    EXPECT_THROW(CCreateGLTFObj::CreateBillbordEntity(AcGePoint3d(), "badinput/no-such-mesh", "badinput/unknown",
                                                      "unknown-node-2", AcGeMatrix3d(), 0, entity),
                 Ogre::Exception);
    ExpectStillUsable("unknown billboard mesh");
}

TEST_F(MeshBadInput, NamesWithANulAndVeryLongNames)
{
    // The engine sees each name up to its NUL.
    CString entity = NameWithNul("badinput/nul-entity", "tail");
    // The entity string is not empty on the way in. It then serves as the wanted name, which the
    // lookup below confirms.
    ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), NameWithNul(kSentinelMesh.GetString(), "tail"),
                                             NameWithNul("badinput/nul-layer", "tail"),
                                             NameWithNul("badinput/nul-node", "tail"),
                                             AcGeMatrix3d::translation(0.1, 0, 0), 0, 1.0, false, entity, 1));
    EXPECT_TRUE(engine().scene->hasEntity("badinput/nul-entity"));
    // The layer's node is found under a backslash where the path had a slash. The object node
    // below keeps its slash, so the two kinds of name are not built alike.
    EXPECT_TRUE(engine().scene->hasSceneNode("badinput\\nul-layer"));
    EXPECT_TRUE(engine().scene->hasSceneNode("badinput/nul-node"));
    // A different tail still finds the layer, since only the text before the NUL takes part in the
    // match.
    EXPECT_TRUE(CCreateGLTFObj::SetLayerVisible(NameWithNul("badinput/nul-layer", "other"), false));
    ExpectStillUsable("names with a NUL");

    const CString longLayer = VeryLongName('l'), longNode = VeryLongName('o');
    CString longEntity = VeryLongName('e');
    ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), kSentinelMesh, longLayer, longNode,
                                             AcGeMatrix3d::translation(0.2, 0, 0), 0, 1.0, false, longEntity, 1));
    EXPECT_TRUE(engine().scene->hasEntity(longEntity.GetString()));
    CString longObject = VeryLongName('m');
    // No material of this name is made in this test. The object is accepted all the same, so a
    // missing material does not block creation.
    EXPECT_TRUE(CCreateGLTFObj::CreateObj(Triangle(), Indices({0, 1, 2}), AcGePoint3d(), VeryLongName('x'), longObject));
    CCreateGLTFObj::BeginMesh(VeryLongName('z'));
    EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh(Triangle(), Indices({0, 1, 2}), AcGePoint3d(), VeryLongName('x')));
    CCreateGLTFObj::EndMesh();
    EXPECT_TRUE(CCreateGLTFObj::IsMeshExists(VeryLongName('z')));
    CStringArray materials;
    EXPECT_TRUE(CCreateGLTFObj::GetMeshMaterial(VeryLongName('z'), materials));
    // One sub-mesh gives one material name. The size is asserted first because the next line reads
    // element 0.
    ASSERT_EQ(materials.GetSize(), 1);
    // Comparing the whole string shows that the long name was stored without being cut.
    EXPECT_EQ(materials[0], VeryLongName('x'));
    EXPECT_TRUE(CCreateGLTFObj::DestoryMesh(VeryLongName('z')));
    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx(longLayer));
    // Removing the layer has to take along the entity placed below it.
    EXPECT_FALSE(engine().scene->hasEntity(longEntity.GetString()));
    ExpectStillUsable("very long names");
}

TEST_F(MeshBadInput, QueriesAndReleasesOfNamesThatDoNotExist)
{
    // The label is kept beside the name because an empty, very long or NUL-holding name would be
    // no use in a failure message.
    const std::pair<const char*, CString> names[] = {
        {"empty", ""}, {"unknown", "badinput/none"}, {"NUL first", NameWithNul("", "hidden")}, {"very long", VeryLongName('q')}};
    for (const auto& [what, name] : names) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(CCreateGLTFObj::IsMeshExists(name));
        CStringArray materials;
        // A marker entry: a size of 1 after the failed query shows that the caller's array was
        // neither cleared nor added to.
        materials.Add("kept");
        EXPECT_FALSE(CCreateGLTFObj::GetMeshMaterial(name, materials));
        EXPECT_EQ(materials.GetSize(), 1);
        // Destroying an unknown mesh and updating an unknown entity answer true, while the
        // queries, the release and the queue change answer false. Callers cannot treat these
        // results alike.
        EXPECT_TRUE(CCreateGLTFObj::DestoryMesh(name));
        EXPECT_FALSE(CCreateGLTFObj::FreeEntityDrawings(name, true, true));
        EXPECT_FALSE(CCreateGLTFObj::SetAlphaRenderQueueGroup(name));
        EXPECT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), name, name, AcGeMatrix3d()));
        // No node to move: the transform never reaches the engine.
        EXPECT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), name, name, Filled(kNaN)));
    }
    ExpectStillUsable("unknown names");
}

} // namespace
