// Releasing shader meshes through DestoryMesh and FreeEntityDrawings, as the
// host sees it and as the builder registry records it; and many rounds of
// placing and tearing down entities on layers, by every teardown path, that
// leave the scene, the mesh manager and the registry as they were.
#include "tests/scene/SceneTestKit.h"

#include "shadermesh/ShaderMeshRegistry.h"

namespace {

using namespace scenekit;
using vexatest::EngineTest;

using MeshReleaseRegistryTest = EngineTest;

// Counts the builders on record. The soak test compares this number before and after, so a builder
// that outlives its mesh shows up.
size_t FiledBuilders()
{
    return GetShaderMeshRegistry().builders.size();
}

bool Filed(const std::string& name)
{
    return GetShaderMeshRegistry().builders.count(name.c_str()) == 1;
}

// Destroys a shader mesh that an entity still uses, builds another under the same name, and then
// frees that one through an entity. After each step the registry and the mesh manager must agree
// on whether the name is taken.
TEST_F(MeshReleaseRegistryTest, DestroyedShaderMeshCanBeBuiltAgainUnderItsName)
{
    const std::string red = ColourMaterial("kit/red", Ogre::ColourValue::Red);
    const std::string green = ColourMaterial("kit/green", Ogre::ColourValue::Green);
    BuildShaderSquare("release/shader", red);
    ASSERT_TRUE(Filed("release/shader"));
    PlaceEntity("ShaderRelease", "shader-node", "shader-user", "release/shader");

    EXPECT_TRUE(CCreateGLTFObj::DestoryMesh("release/shader"));
    EXPECT_FALSE(Filed("release/shader"));
    EXPECT_FALSE(CCreateGLTFObj::IsMeshExists("release/shader"));
    // Destroying the mesh gives up its name and builder, but the entity still holds the mesh
    // itself and goes on drawing red.
    EXPECT_TRUE(ShowsAt(engine().Render(), Ogre::Vector3::ZERO, Ogre::ColourValue::Red)) << "the entity keeps its mesh";

    // Creating a mesh under a name the manager still knew would throw, so this also shows that the
    // name is free.
    ASSERT_NO_THROW(BuildShaderSquare("release/shader", green));
    ASSERT_TRUE(Filed("release/shader"));
    // The new builder must refer to the very mesh the manager finds under that name, not to the
    // old one the first entity keeps alive.
    EXPECT_EQ(GetShaderMeshRegistry().builders.at("release/shader")->mesh,
              Ogre::MeshManager::getSingleton().getByName("release/shader"));
    CStringArray materials;
    EXPECT_TRUE(CCreateGLTFObj::GetMeshMaterial("release/shader", materials));
    // A builder carried over from before would list the red material as well.
    ASSERT_EQ(materials.GetSize(), 1) << "a fresh mesh, not the old one continued";
    EXPECT_STREQ(materials[0], "kit/green");

    // Freeing an entity with its mesh takes the builder too.
    PlaceEntity("ShaderRelease", "shader-node-2", "shader-user-2", "release/shader", Ogre::Vector3(0.5f, 0, 0));
    // The first flag takes the mesh along, the second would take the materials.
    EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings("shader-user-2", true, false));
    EXPECT_FALSE(Filed("release/shader"));
    EXPECT_FALSE(CCreateGLTFObj::IsMeshExists("release/shader"));
}

using SoakTest = EngineTest;

// Each layer gets 250 * 2 = 500 entities, so four layers make 2000 a round and 8000 over the four
// rounds.
constexpr int kRounds = 4;
constexpr int kNodesPerLayer = 250;
constexpr int kEntitiesPerNode = 2;

size_t MeshCount()
{
    size_t count = 0;
    for (auto meshes = Ogre::MeshManager::getSingleton().getResourceIterator(); meshes.hasMoreElements();
         meshes.moveNext())
        ++count;
    return count;
}

// A snapshot: the member initialisers take the counts at the moment an object is constructed. A
// new field must also be added to the comparison and to the printed text, or a difference in it
// would go unnoticed or unexplained.
struct Counts {
    size_t nodes = SceneNodeCount();
    size_t entities = EntityCount();
    size_t manualObjects = Scene().getMovableObjects("ManualObject").size();
    size_t meshes = MeshCount();
    size_t builders = FiledBuilders();

    bool operator==(const Counts& o) const
    {
        return nodes == o.nodes && entities == o.entities && manualObjects == o.manualObjects &&
               meshes == o.meshes && builders == o.builders;
    }
};

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "nodes " << c.nodes << ", entities " << c.entities << ", manual objects " << c.manualObjects
               << ", meshes " << c.meshes << ", builders " << c.builders;
}

// Gives "layer#3" for a node and "layer#3/1" for an entity on it. Filling and teardown both build
// their names here, which is how the teardown finds what was placed.
std::string Name(const std::string& layer, int node, int entity = -1)
{
    std::string name = layer + "#" + std::to_string(node);
    return entity < 0 ? name : name + "/" + std::to_string(entity);
}

// With own meshes, every entity gets a shader mesh of its own, released
// with it.
void FillLayer(const std::string& layer, bool ownMeshes)
{
    const std::string shared = RedQuad();
    for (int node = 0; node < kNodesPerLayer; ++node)
        for (int entity = 0; entity < kEntitiesPerNode; ++entity) {
            const std::string name = Name(layer, node, entity);
            std::string mesh = shared;
            if (ownMeshes) {
                mesh = "soak/" + name;
                BuildShaderSquare(mesh, "kit/red", 0.01);
            }
            PlaceEntity(layer, Name(layer, node), name, mesh);
        }
}

TEST_F(SoakTest, PlacingAndTearingDownReturnsToTheStartingCounts)
{
    // The shared quad is made before the snapshot, so it belongs to the starting counts and not to
    // the first round.
    RedQuad();
    const Counts start;
    for (int round = 0; round < kRounds; ++round) {
        FillLayer("soak/whole", false);
        FillLayer("soak/emptied", false);
        FillLayer("soak/freed", true);
        FillLayer("soak/by-node", false);
        ASSERT_EQ(EntityCount(), start.entities + 4u * kNodesPerLayer * kEntitiesPerNode);
        // Only the "soak/freed" layer has meshes of its own, so 500 builders are added, not 2000.
        ASSERT_EQ(FiledBuilders(), start.builders + size_t(kNodesPerLayer * kEntitiesPerNode));

        // The whole layer goes in one call.
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/whole"));

        // The layer is cleared by one call first, and the second must still succeed on what that
        // leaves.
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("soak/emptied"));
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/emptied"));

        // Every entity is freed by name together with its own mesh, then the layer is removed.
        for (int node = 0; node < kNodesPerLayer; ++node)
            for (int entity = 0; entity < kEntitiesPerNode; ++entity)
                ASSERT_TRUE(CCreateGLTFObj::FreeEntityDrawings(Name("soak/freed", node, entity).c_str(), true, false));
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/freed"));

        for (int node = 0; node < kNodesPerLayer; ++node) {
            const CString nodeName = Name("soak/by-node", node).c_str();
            // On each node the first entity goes by name, then the call without an entity name
            // takes the rest of the node.
            ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("soak/by-node", nodeName,
                                                                 Name("soak/by-node", node, 0).c_str()));
            ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("soak/by-node", nodeName));
        }
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/by-node"));

        // Comparing every round with the same snapshot tells which round first left something
        // behind.
        ASSERT_EQ(Counts(), start) << "round " << round;
    }
}

} // namespace
