// Entities of assembled meshes on layer and object nodes: where they show,
// how they move, their names, object identifiers and render queues, and the
// failures that reach the host.
#include "MeshTestSupport.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <cmath>
#include <limits>

namespace {

using namespace meshtest;

// A red square of side 0.4 around the origin, and a mesh of two sub-meshes.
class EntityTest : public MeshTest {
protected:
    // Both meshes are built anew for each test and removed by MeshTest. The pair's squares span x
    // from -0.7 to -0.3 and from 0.3 to 0.7, leaving the origin free, so pixels tell which mesh is
    // drawn. A fatal failure in BuildMesh keeps the test body from running.
    void SetUp() override
    {
        MeshTest::SetUp();
        const std::string red = Material("entity-red", kRed);
        BuildMesh("entity-square", {{SquareVertices(0, 0, 0.2), red}});
        BuildMesh("entity-pair", {{SquareVertices(-0.5, 0, 0.2), red}, {SquareVertices(0.5, 0, 0.2), red}});
    }

    // The entity name goes both ways: an empty one is replaced by a generated name, a given one is
    // used as it stands. The defaults describe an opaque entity that is no hole, with identifier
    // 0.
    static bool Create(const char* mesh, const char* layer, const char* node, const AcGeMatrix3d& transform,
                       CString& entity, unsigned int objectId = 0, double alpha = 1.0, bool hole = false)
    {
        return CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh, layer, node, transform, objectId, alpha, hole, entity,
                                            1);
    }
    // Ogre throws for an unknown name, so tests ask hasEntity or hasSceneNode where absence is a
    // valid outcome.
    Ogre::Entity* Entity(const CString& name) { return engine().scene->getEntity(name.GetString()); }
    Ogre::SceneNode* Node(const char* name) { return engine().scene->getSceneNode(name); }
    bool RedAt(const vexatest::Frame& frame, float x, float y) { return vexatest::Near(ColourAt(frame, {x, y, 0}), kRed); }
};

// Rotation by 90 degrees about Z with uniform scale 2, then a translation.
AcGeMatrix3d ScaledQuarterTurn(double x, double y)
{
    // Indices are row, then column, with the translation in the last column. The upper 3 x 3 part
    // sends x to +2y and y to -2x.
    AcGeMatrix3d m = AcGeMatrix3d::translation(x, y, 0);
    m.entry[0][0] = 0;
    m.entry[0][1] = -2;
    m.entry[1][0] = 2;
    m.entry[1][1] = 0;
    m.entry[2][2] = 2;
    return m;
}

TEST_F(EntityTest, AppearsAtItsNodePlacementAndMovesWithUpdateEntity)
{
    CString entity;
    ASSERT_TRUE(Create("entity-square", "Site/Walls", "entity-node", Translation(0.5, 0.5), entity));
    Ogre::SceneNode* node = Node("entity-node");
    // The separator in the layer path is stored as a backslash, so the layer has to be looked up
    // under that spelling.
    EXPECT_EQ(node->getParent(), Node("Site\\Walls"));
    // The two-part path makes a single node directly under the root, not one node per part.
    EXPECT_EQ(Node("Site\\Walls")->getParent(), engine().scene->getRootSceneNode());
    EXPECT_EQ(Entity(entity)->getParentSceneNode(), node);

    vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(RedAt(frame, 0.5f, 0.5f));
    EXPECT_FALSE(RedAt(frame, 0.0f, 0.0f));

    // Had the new translation been added to the old (0.5, 0.5), the square would be back at the
    // origin.
    ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "Site/Walls", "entity-node", Translation(-0.5, -0.5)));
    frame = engine().Render();
    EXPECT_TRUE(RedAt(frame, -0.5f, -0.5f));
    EXPECT_FALSE(RedAt(frame, 0.5f, 0.5f));

    // Rotation and scale replace the earlier placement rather than adding to it.
    ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "Site/Walls", "entity-node", ScaledQuarterTurn(0.1, 0)));
    // Compared with a tolerance, because position, scale and rotation are recovered from a matrix
    // by calculation.
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(0.1f, 0, 0)));
    EXPECT_TRUE(node->getScale().positionEquals(Ogre::Vector3(2, 2, 2)));
    EXPECT_TRUE(node->getOrientation().equals(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z),
                                              Ogre::Degree(0.1f)));
    frame = engine().Render();
    // The point lies 0.35 from the centre (0.1, 0) on both axes: inside the scaled half side of
    // 0.4, outside the original 0.2.
    EXPECT_TRUE(RedAt(frame, 0.45f, 0.35f)) << "the square scaled to side 0.8";
    EXPECT_FALSE(RedAt(frame, -0.5f, -0.5f));

    // A plain translation must also undo the scale and rotation set before.
    ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "Site/Walls", "entity-node", Translation(0, 0)));
    EXPECT_EQ(node->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(node->getOrientation(), Ogre::Quaternion::IDENTITY);
    frame = engine().Render();
    EXPECT_TRUE(RedAt(frame, 0.0f, 0.0f));
    // This point was inside the scaled square and is outside the original one, so the size has
    // gone back as well.
    EXPECT_FALSE(RedAt(frame, 0.3f, 0.0f));
}

TEST_F(EntityTest, NewEntityOnAnExistingNodeKeepsTheNodesPlacement)
{
    CString first, second;
    ASSERT_TRUE(Create("entity-square", "entity-layer", "entity-shared", Translation(0.5, 0.5), first));
    // The node exists by now, so this transform is ignored while the entity is still attached.
    ASSERT_TRUE(Create("entity-pair", "entity-layer", "entity-shared", Translation(-0.5, -0.5), second));
    Ogre::SceneNode* node = Node("entity-shared");
    EXPECT_EQ(node->numAttachedObjects(), 2u);
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(0.5f, 0.5f, 0));

    const vexatest::Frame frame = engine().Render();
    // The left square's centre at x = -0.5 plus the node's 0.5 gives 0. The first entity covers x
    // from 0.3 to 0.7 and can't be what colours this pixel.
    EXPECT_TRUE(RedAt(frame, 0.0f, 0.5f)) << "the pair's left square, moved by the old placement";
    // If the node had moved to the second placement, the first entity's square would be here.
    EXPECT_FALSE(RedAt(frame, -0.5f, -0.5f));
}

TEST_F(EntityTest, WithoutMeshOnlyTheNodesAreMade)
{
    CString entity;
    // An empty mesh name is no error: the nodes are made and placed, no entity is, and the name
    // stays empty.
    ASSERT_TRUE(Create("", "entity-only-layer", "entity-only-node", Translation(1, 2, 3), entity));
    EXPECT_TRUE(entity.IsEmpty());
    EXPECT_EQ(Node("entity-only-node")->getParent(), Node("entity-only-layer"));
    EXPECT_EQ(Node("entity-only-node")->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(Node("entity-only-node")->numAttachedObjects(), 0u);

    // An empty layer path puts the object node under the root.
    ASSERT_TRUE(Create("", "", "entity-under-root", Translation(0, 0), entity));
    EXPECT_EQ(Node("entity-under-root")->getParent(), engine().scene->getRootSceneNode());
}

TEST_F(EntityTest, GeneratedNamesAreWrittenBackAndNamedCreationIsIdempotent)
{
    CString generated;
    // The generated name must be one the scene manager knows, so the host can use it to find the
    // entity again.
    ASSERT_TRUE(Create("entity-square", "entity-layer", "entity-a", Translation(0, 0), generated));
    ASSERT_FALSE(generated.IsEmpty());
    EXPECT_TRUE(engine().scene->hasEntity(generated.GetString()));

    CString chosen = "entity-chosen";
    ASSERT_TRUE(Create("entity-square", "entity-layer", "entity-b", Translation(0, 0), chosen));
    EXPECT_STREQ(chosen, "entity-chosen");
    Ogre::Entity* original = Entity(chosen);

    // The same name again changes nothing: no new node, no move, no new entity.
    ASSERT_TRUE(Create("entity-pair", "entity-other-layer", "entity-c", Translation(0.5, 0.5), chosen, 9, 0.5, true));
    EXPECT_STREQ(chosen, "entity-chosen");
    EXPECT_EQ(Entity(chosen), original);
    EXPECT_EQ(original->getMesh()->getName(), "entity-square");
    // The repeated call asked for a hole at alpha 0.5, which would have meant queue 62.
    EXPECT_EQ(original->getRenderQueueGroup(), 50);
    EXPECT_FALSE(engine().scene->hasSceneNode("entity-other-layer"));
    EXPECT_FALSE(engine().scene->hasSceneNode("entity-c"));
    // The generated and the chosen entity, and no third one.
    EXPECT_EQ(engine().scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME).size(), 2u);
}

TEST_F(EntityTest, RenderQueueFollowsAlphaAndHole)
{
    // Alpha from 0.999 upwards counts as opaque and gives queue 50, while 0.99 already gives 51. A
    // hole goes to 62 whatever its alpha, as the cases with 0.99 and 1.0 show.
    struct Case {
        double alpha;
        bool hole;
        int queue;
    } cases[] = {
        {1.0, false, 50}, {0.999, false, 50}, {0.9991, false, 50}, {0.99, false, 51},
        {0.0, false, 51}, {0.99, true, 62},   {1.0, true, 62},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name and a node of its own for each case. A name reused from an earlier case
        // would return that entity with its old queue.
        CString entity;
        const std::string node = "entity-queue-" + std::to_string(n++);
        ASSERT_TRUE(Create("entity-square", "entity-queues", node.c_str(), Translation(0, 0), entity, 0, c.alpha, c.hole));
        EXPECT_EQ(Entity(entity)->getRenderQueueGroup(), c.queue) << "alpha " << c.alpha << " hole " << c.hole;
    }
}

TEST_F(EntityTest, BillboardsGoToTheirOwnQueue)
{
    CString entity;
    ASSERT_TRUE(CCreateGLTFObj::CreateBillbordEntity(AcGePoint3d(), "entity-square", "entity-boards", "entity-board",
                                                     Translation(0, 0), 3, entity));
    ASSERT_FALSE(entity.IsEmpty());
    EXPECT_EQ(Entity(entity)->getRenderQueueGroup(), 64);
    // The identifier 3 is stored the same way as for ordinary entities, in the first component of
    // custom parameter 1.
    EXPECT_EQ(Entity(entity)->getSubEntity(0)->getCustomParameter(1), Ogre::Vector4(3, 0, 0, 0));

    // An entity that exists already under the name moves to the billboard queue.
    CString translucent = "entity-was-translucent";
    // Alpha 0.5 puts the entity in queue 51 first, so the change to 64 is visible.
    ASSERT_TRUE(Create("entity-square", "entity-boards", "entity-board-2", Translation(0, 0), translucent, 0, 0.5));
    ASSERT_EQ(Entity(translucent)->getRenderQueueGroup(), 51);
    // Unlike a repeated Create, which leaves an existing entity as it is, this call still changes
    // the queue.
    ASSERT_TRUE(CCreateGLTFObj::CreateBillbordEntity(AcGePoint3d(), "entity-square", "entity-boards", "entity-board-2",
                                                     Translation(0, 0), 3, translucent));
    EXPECT_EQ(Entity(translucent)->getRenderQueueGroup(), 64);
}

TEST_F(EntityTest, ObjectIdentifierInCustomParameterOneOfEverySubEntity)
{
    // Custom parameters are kept per sub-entity, so both halves of the pair are checked. The
    // presence check comes first and is fatal, since Ogre throws when an absent parameter is read.
    auto expectId = [this](const CString& name, float id) {
        Ogre::Entity* entity = Entity(name);
        ASSERT_EQ(entity->getNumSubEntities(), 2u);
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            ASSERT_TRUE(entity->getSubEntity(i)->hasCustomParameter(1));
            EXPECT_EQ(entity->getSubEntity(i)->getCustomParameter(1), Ogre::Vector4(id, 0, 0, 0)) << "sub-entity " << i;
        }
    };
    CString seven, largest, exSeven, none;
    ASSERT_TRUE(Create("entity-pair", "entity-ids", "entity-id-7", Translation(0, 0), seven, 7));
    expectId(seven, 7.0f);
    ASSERT_TRUE(Create("entity-pair", "entity-ids", "entity-id-max", Translation(0, 0), largest,
                       std::numeric_limits<unsigned int>::max()));
    // The largest identifier, 4294967295, has no exact float and rounds up to 4294967296. Floats
    // hold all whole numbers only up to 16777216, so larger identifiers may share a stored value.
    expectId(largest, 4294967296.0f);

    ASSERT_TRUE(CCreateGLTFObj::CreateEntityEx(AcGePoint3d(), "entity-pair", "entity-ids", "entity-ex-7",
                                               Translation(0, 0), 7, 1.0, false, exSeven, 1));
    expectId(exSeven, 7.0f);
    // With CreateEntityEx an identifier of -1 means none: the parameter is left unset instead of
    // being given -1 or 0.
    ASSERT_TRUE(CCreateGLTFObj::CreateEntityEx(AcGePoint3d(), "entity-pair", "entity-ids", "entity-ex-none",
                                               Translation(0, 0), -1, 0.5, false, none, 1));
    for (size_t i = 0; i < Entity(none)->getNumSubEntities(); ++i)
        EXPECT_FALSE(Entity(none)->getSubEntity(i)->hasCustomParameter(1)) << "sub-entity " << i;
    EXPECT_EQ(Entity(none)->getRenderQueueGroup(), 51) << "the rest of the placement still applies";
}

TEST_F(EntityTest, UpdateEntityFindsItsNodeOrChangesNothing)
{
    CString entity;
    // An empty layer path puts the node directly under the root, where the fallback search below
    // has to find it.
    ASSERT_TRUE(Create("entity-square", "", "entity-at-root", Translation(0, 0), entity));
    // A layer that does not exist: the node is looked for under the root.
    ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "entity-no-such-layer", "entity-at-root",
                                             Translation(0.25, 0.5)));
    EXPECT_EQ(Node("entity-at-root")->getPosition(), Ogre::Vector3(0.25f, 0.5f, 0));
    // The update looked the layer up but did not create it.
    EXPECT_FALSE(engine().scene->hasSceneNode("entity-no-such-layer"));

    // A missing object node: true, and nothing is made.
    ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "", "entity-missing", Translation(1, 1)));
    EXPECT_FALSE(engine().scene->hasSceneNode("entity-missing"));
}

TEST_F(EntityTest, WithoutSceneManagerEveryOperationAnswersFalse)
{
    // The library loses its scene manager while the engine keeps the scene, so the test can later
    // check that nothing was added to it.
    engine().ClearContext();
    CString entity;
    EXPECT_FALSE(Create("entity-square", "entity-layer", "entity-x", Translation(0, 0), entity));
    EXPECT_FALSE(CCreateGLTFObj::CreateEntityEx(AcGePoint3d(), "entity-square", "entity-layer", "entity-x",
                                                Translation(0, 0), 1, 1.0, false, entity, 1));
    EXPECT_FALSE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "entity-layer", "entity-x", Translation(0, 0)));
    EXPECT_FALSE(CCreateGLTFObj::CreateBillbordEntity(AcGePoint3d(), "entity-square", "entity-layer", "entity-x",
                                                      Translation(0, 0), 1, entity));
    // The same variable went through all the creating calls, so none of them wrote a name before
    // failing.
    EXPECT_TRUE(entity.IsEmpty());
    // The context is given back before the last check, so the library has its scene manager again
    // afterwards.
    engine().HandOverContext();
    EXPECT_FALSE(engine().scene->hasSceneNode("entity-layer"));
}

TEST_F(EntityTest, EngineExceptionsFromCreationReachTheCaller)
{
    // An object node name taken by a node elsewhere in the scene.
    engine().scene->getRootSceneNode()->createChildSceneNode("entity-elsewhere")->createChildSceneNode("entity-taken");
    CString entity;
    // Node names are unique across the whole scene, not per parent. The node isn't found under the
    // new layer, and making it there collides with the one elsewhere.
    EXPECT_THROW(Create("entity-square", "entity-dup-layer", "entity-taken", Translation(0, 0), entity), Ogre::Exception);
    EXPECT_TRUE(engine().scene->hasSceneNode("entity-dup-layer")) << "the layer node made before stays";
    EXPECT_TRUE(entity.IsEmpty());

    // A mesh the engine cannot find.
    EXPECT_THROW(Create("entity-no-such-mesh", "entity-dup-layer", "entity-fresh", Translation(0, 0), entity),
                 Ogre::Exception);
    // Layer and object node are made before the mesh is looked up, and nothing is rolled back on
    // failure. A host that catches the exception has to expect an empty node in the scene.
    EXPECT_TRUE(engine().scene->hasSceneNode("entity-fresh")) << "the object node made before stays";
}

} // namespace
