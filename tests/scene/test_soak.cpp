// Many rounds of placing and tearing down entities on layers, by every
// teardown path, leave the scene and the mesh manager as they were.
#include "SceneTestKit.h"

namespace {

using namespace scenekit;
using vexatest::EngineTest;

using SoakTest = EngineTest;

// Fills four layers with 500 entities each, tears each layer down by a different route, and
// compares the scene's counts with a snapshot taken before the first round. Constructing a Counts
// is itself the measurement, because its member initialisers query the live scene and the mesh
// manager. FillLayer and the teardown loops both build their names through Name, so they have to
// agree on layer, node and entity numbers.
constexpr int kRounds = 4;
constexpr int kNodesPerLayer = 250;
constexpr int kEntitiesPerNode = 2;

size_t MeshCount()
{
    size_t count = 0;
    for (auto meshes = Ogre::MeshManager::getSingleton().getResourceIterator(); meshes.hasMoreElements(); meshes.moveNext())
        ++count;
    return count;
}

struct Counts {
    size_t nodes = SceneNodeCount();
    size_t entities = EntityCount();
    size_t manualObjects = Scene().getMovableObjects("ManualObject").size();
    size_t meshes = MeshCount();

    bool operator==(const Counts& o) const
    {
        return nodes == o.nodes && entities == o.entities && manualObjects == o.manualObjects && meshes == o.meshes;
    }
};

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "nodes " << c.nodes << ", entities " << c.entities << ", manual objects " << c.manualObjects
               << ", meshes " << c.meshes;
}

std::string Name(const std::string& layer, int node, int entity = -1)
{
    // Name("soak/freed", 3) gives "soak/freed#3"; adding entity 1 gives "soak/freed#3/1". A
    // negative entity number stands for the node alone.
    std::string name = layer + "#" + std::to_string(node);
    return entity < 0 ? name : name + "/" + std::to_string(entity);
}

// Entities of the layer "freed" each get a mesh of their own, released with
// them.
void FillLayer(const std::string& layer, bool ownMeshes)
{
    const std::string shared = RedQuad();
    for (int node = 0; node < kNodesPerLayer; ++node)
        for (int entity = 0; entity < kEntitiesPerNode; ++entity) {
            const std::string name = Name(layer, node, entity);
            // The mesh name contains the entity name, so no two entities of the layer share a
            // mesh.
            const std::string mesh = ownMeshes ? QuadMesh("soak/" + name, {"kit/red"}, 0.01f) : shared;
            PlaceEntity(layer, Name(layer, node), name, mesh);
        }
}

TEST_F(SoakTest, PlacingAndTearingDownReturnsToTheStartingCounts)
{
    // Requested before the snapshot, so that a mesh made by this first request belongs to the
    // starting counts and not to round 0.
    RedQuad();
    const Counts start;
    for (int round = 0; round < kRounds; ++round) {
        FillLayer("soak/whole", false);
        FillLayer("soak/emptied", false);
        FillLayer("soak/freed", true);
        FillLayer("soak/by-node", false);
        // 4 layers * 250 nodes * 2 entities = 2000 entities above the start.
        ASSERT_EQ(EntityCount(), start.entities + 4u * kNodesPerLayer * kEntitiesPerNode);

        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/whole"));

        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("soak/emptied"));
        // The call before this one empties the nodes but keeps them, so the layer is still there
        // to be removed.
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/emptied"));

        for (int node = 0; node < kNodesPerLayer; ++node)
            for (int entity = 0; entity < kEntitiesPerNode; ++entity)
                ASSERT_TRUE(CCreateGLTFObj::FreeEntityDrawings(Name("soak/freed", node, entity).c_str(), true, false));
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/freed"));

        for (int node = 0; node < kNodesPerLayer; ++node) {
            const CString nodeName = Name("soak/by-node", node).c_str();
            // The named form takes entity 0; the node form below then has entity 1 left to remove.
            ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("soak/by-node", nodeName, Name("soak/by-node", node, 0).c_str()));
            ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("soak/by-node", nodeName));
        }
        ASSERT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("soak/by-node"));

        // Compared inside the loop, so a failure names the first round that left something behind.
        ASSERT_EQ(Counts(), start) << "round " << round;
    }
}

} // namespace
