// Questions about meshes and the release of what an entity brought with it:
// its mesh, its materials and their first textures, and its object node.
#include "SceneTestKit.h"

#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace {

using namespace scenekit;
using vexatest::EngineTest;

using MeshReleaseTest = EngineTest;

// Asks the engine's manager directly, as the two helpers below do, so that what the library
// released is not judged by the library's own answer.
bool MeshExists(const std::string& name)
{
    return Ogre::MeshManager::getSingleton().resourceExists(name);
}

bool MaterialExists(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().resourceExists(name);
}

bool TextureExists(const std::string& name)
{
    return Ogre::TextureManager::getSingleton().resourceExists(name);
}

// Created by hand at 2 by 2 without extra mipmaps, so no image file is needed; the pixels are
// never filled.
void MakeTexture(const std::string& name)
{
    Ogre::TextureManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 2, 2, 0,
                                                       Ogre::PF_BYTE_RGBA);
}

// A red material whose pass shows two textures; the first unit's own name
// is also the name of a third texture, which must survive.
std::string TexturedMaterial(const std::string& name)
{
    // The name must be new: ColourMaterial returns an existing material unchanged, and the code
    // below would then add two more units to its pass.
    ColourMaterial(name, Ogre::ColourValue::Red);
    for (const std::string& texture : {name + "/shown", name + "/second", name + "/unit"})
        MakeTexture(texture);
    Ogre::Pass* pass = Ogre::MaterialManager::getSingleton().getByName(name)->getTechnique(0)->getPass(0);
    Ogre::TextureUnitState* first = pass->createTextureUnitState(name + "/shown");
    // Renaming the unit does not change the texture it shows. Code that took the unit's name for
    // the texture's would release "/unit" and leave "/shown" behind.
    first->setName(name + "/unit");
    Ogre::TextureUnitState* second = pass->createTextureUnitState(name + "/second");
    // The textures hold no pixels worth showing: the units pass the colour on.
    for (Ogre::TextureUnitState* unit : {first, second})
        unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_CURRENT);
    return name;
}

CStringArray Strings(std::initializer_list<const char*> items)
{
    CStringArray array;
    for (const char* item : items)
        array.Add(item);
    return array;
}

// The size is asserted first so that the loop cannot index past the end. An ASSERT leaves only
// this helper, so the calling test goes on after a mismatch.
void ExpectStrings(const CStringArray& actual, std::initializer_list<const char*> expected)
{
    ASSERT_EQ(actual.GetSize(), int(expected.size()));
    int index = 0;
    for (const char* item : expected)
        EXPECT_STREQ(actual[index++], item);
}

TEST_F(MeshReleaseTest, MeshQueriesAnswerByName)
{
    const std::string a = ColourMaterial("release/A", Ogre::ColourValue::Red);
    const std::string b = ColourMaterial("release/B", Ogre::ColourValue::Green);
    // The first material comes twice, to show that the answer has one entry per sub-mesh, in
    // order, with repeats kept.
    const std::string mesh = QuadMesh("release/three-parts", {a, b, a});
    EXPECT_TRUE(CCreateGLTFObj::IsMeshExists(mesh.c_str()));
    EXPECT_FALSE(CCreateGLTFObj::IsMeshExists("release/no-such-mesh"));

    // The array already holds an entry, so the check below shows that names are appended and what
    // the caller had is kept.
    CStringArray names = Strings({"X"});
    EXPECT_TRUE(CCreateGLTFObj::GetMeshMaterial(mesh.c_str(), names));
    ExpectStrings(names, {"X", "release/A", "release/B", "release/A"});

    // A name given before its material exists is reported as given.
    CCreateGLTFObj::BeginMesh("release/late");
    PositionDataArray vertices;
    for (double x : {0.0, 1.0, 0.0})
        vertices.append(GLTFUtils::PositionData(AcGePoint3d(x, x == 0.0 ? 0.0 : 1.0, 0), AcGeVector3d(0, 0, 1), AcGePoint2d()));
    IndexArray indices;
    for (unsigned short index : {0, 1, 2})
        indices.append(index);
    // Sub-meshes are added between BeginMesh and EndMesh. No material of this name is ever created
    // in the test.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(vertices, indices, AcGePoint3d(), "release/not-made-yet"));
    CCreateGLTFObj::EndMesh();
    CStringArray late;
    EXPECT_TRUE(CCreateGLTFObj::GetMeshMaterial("release/late", late));
    ExpectStrings(late, {"release/not-made-yet"});
    EXPECT_TRUE(CCreateGLTFObj::DestoryMesh("release/late"));

    EXPECT_FALSE(CCreateGLTFObj::GetMeshMaterial("release/no-such-mesh", names));
    // A mesh that exists but has no sub-meshes gives the same answer as a missing one.
    Ogre::MeshManager::getSingleton().createManual("release/no-parts", Ogre::RGN_DEFAULT);
    EXPECT_FALSE(CCreateGLTFObj::GetMeshMaterial("release/no-parts", names));
    // Still "X" and the three material names: neither failed query touched the array.
    EXPECT_EQ(names.GetSize(), 4);
}

TEST_F(MeshReleaseTest, DestroyedMeshFreesItsNameWhileItsEntitiesKeepDrawing)
{
    const std::string mesh = QuadMesh("release/destroyed", {ColourMaterial("kit/red", Ogre::ColourValue::Red)});
    PlaceEntity("Release", "release-node", "release-user", mesh);

    // Destroying the mesh takes it out of the manager, while the entity keeps its own reference to
    // it and can go on drawing.
    EXPECT_TRUE(CCreateGLTFObj::DestoryMesh(mesh.c_str()));
    EXPECT_FALSE(CCreateGLTFObj::IsMeshExists(mesh.c_str()));
    EXPECT_TRUE(CCreateGLTFObj::DestoryMesh(mesh.c_str())) << "a second release is nothing to do";
    EXPECT_TRUE(CCreateGLTFObj::DestoryMesh("release/never-made"));
    EXPECT_TRUE(ShowsAt(engine().Render(), Ogre::Vector3::ZERO, Ogre::ColourValue::Red));

    // QuadMesh returns early when the name is taken, so it builds a new mesh here only because the
    // release freed the name.
    QuadMesh(mesh, {"kit/red"});
    EXPECT_TRUE(CCreateGLTFObj::IsMeshExists(mesh.c_str()));
}

// The two flags in the order FreeEntityDrawings takes them after the entity name.
struct FreeCase {
    bool freeMesh;
    bool freeMaterials;
};

// All four combinations of the flags run, since releasing the mesh and releasing the materials
// must not depend on each other. The entity and its emptied node go in each of them.
TEST_F(MeshReleaseTest, FreeingAnEntityReleasesWhatItsFlagsAskFor)
{
    const FreeCase cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    int round = 0;
    for (const FreeCase& c : cases) {
        // Each round has its own names, starting with release/free-0. A mesh or material kept by
        // one round would otherwise be handed back by the kit and used in the next.
        const std::string tag = "release/free-" + std::to_string(round++);
        SCOPED_TRACE(tag);
        const std::string material = TexturedMaterial(tag + "/material");
        const std::string mesh = QuadMesh(tag + "/mesh", {material});
        PlaceEntity("Free", tag + "/node", tag + "/entity", mesh);
        // Drawing first proves that the quad was on screen, without which the black frame after
        // the release would prove nothing.
        ASSERT_TRUE(ShowsAt(engine().Render(), Ogre::Vector3::ZERO, Ogre::ColourValue::Red));

        EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings((tag + "/entity").c_str(), c.freeMesh, c.freeMaterials));

        EXPECT_FALSE(Scene().hasEntity(tag + "/entity"));
        EXPECT_FALSE(HasNode(tag + "/node")) << "the node held nothing else";
        EXPECT_TRUE(HasNode("Free")) << "the layer node stays";
        EXPECT_EQ(engine().Render().CountDiffering(Ogre::ColourValue::Black), 0);
        // The resource must be left exactly when its flag is off: freeMesh true expects MeshExists
        // to be false.
        EXPECT_EQ(MeshExists(mesh), !c.freeMesh);
        EXPECT_EQ(MaterialExists(material), !c.freeMaterials);
        EXPECT_EQ(TextureExists(material + "/shown"), !c.freeMaterials) << "the texture the first unit shows";
        // Even with freeMaterials set, only the texture of the first unit goes; the second unit's
        // texture outlives its material.
        EXPECT_TRUE(TextureExists(material + "/second"));
        EXPECT_TRUE(TextureExists(material + "/unit")) << "the unit's own name is not a texture of it";
    }
}

// The object node goes with its last entity, not with the first one freed. The material is
// released by name without asking who else uses it, and the remaining entity draws on through the
// reference it holds.
TEST_F(MeshReleaseTest, ASecondEntityKeepsTheNodeAndDrawsOnWithAReleasedMaterial)
{
    const std::string material = ColourMaterial("release/shared", Ogre::ColourValue::Red);
    const std::string mesh = QuadMesh("release/shared-mesh", {material});
    PlaceEntity("Shared", "shared-node", "shared-1", mesh);
    PlaceEntity("Shared", "shared-node", "shared-2", mesh);

    EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings("shared-1", false, true));
    EXPECT_TRUE(HasNode("shared-node"));
    EXPECT_FALSE(MaterialExists(material)) << "removed although another entity uses it";
    EXPECT_TRUE(ShowsAt(engine().Render(), Ogre::Vector3::ZERO, Ogre::ColourValue::Red));

    // The material has gone already: freeing the second entity's materials
    // again is nothing to do.
    EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings("shared-2", false, true));
    EXPECT_FALSE(HasNode("shared-node"));
}

TEST_F(MeshReleaseTest, TheEngineDefaultMaterialIsNeverReleased)
{
    // Made without QuadMesh, which sets a material name on each sub-mesh. Left unset, the
    // sub-entity falls back to the engine's default material.
    Ogre::MeshPtr bare = Ogre::MeshManager::getSingleton().createPlane(
        "release/bare", Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f), 0.4f, 0.4f);
    PlaceEntity("Bare", "bare-node", "bare-1", bare->getName());
    // Read before the release, because the entity and its sub-entity are gone afterwards.
    const std::string fallback = Scene().getEntity("bare-1")->getSubEntity(0)->getMaterialName();

    EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings("bare-1", false, true));
    EXPECT_TRUE(MaterialExists(fallback));
    // A new entity of the bare mesh needs the default material again, so placing one shows that it
    // is still usable.
    EXPECT_NO_THROW(PlaceEntity("Bare", "bare-node", "bare-2", bare->getName()));
}

TEST_F(MeshReleaseTest, FreeingAnUnknownEntityChangesNothing)
{
    const std::string mesh = RedQuad();
    PlaceEntity("Unknown", "unknown-node", "Known", mesh);
    // Both release flags are on, so a match that ignored case would also take the mesh and the
    // material checked at the end.
    EXPECT_FALSE(CCreateGLTFObj::FreeEntityDrawings("known", true, true)) << "entity names are exact";
    EXPECT_FALSE(CCreateGLTFObj::FreeEntityDrawings("", true, true));
    // The exact name is refused as well while the library has no scene, and the entity must still
    // be there once the context is back.
    engine().ClearContext();
    EXPECT_FALSE(CCreateGLTFObj::FreeEntityDrawings("Known", true, true));
    engine().HandOverContext();
    EXPECT_TRUE(Scene().hasEntity("Known"));
    EXPECT_TRUE(MeshExists(mesh));
    EXPECT_TRUE(MaterialExists("kit/red"));
}

} // namespace
