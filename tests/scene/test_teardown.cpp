// Removing what was placed: the objects of an object node or a layer, one
// named object, or a whole layer with its nodes.
#include "SceneTestKit.h"

#include <OgreLight.h>
#include <OgreManualObject.h>

namespace {

using namespace scenekit;
using vexatest::EngineTest;

using TeardownTest = EngineTest;

// Builds small layers, removes objects through the teardown calls, and checks the result in the
// rendered frame as well as in the scene's own records. BuildTwoNodeLayer is the common starting
// point: six entities on four nodes, with wall-1 and its child covering corners 0 and 1, and
// wall-2 and its child covering corners 3 and 2. Tests pick corners by index, so the order of
// kCorners matters. DestoryAllObjBySceneNode is expected to keep the nodes it empties, while
// DestoryAllObjBySceneNodeEx takes the layer node and everything below it.
const Ogre::Vector3 kCorners[] = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};

// A layer "Site/Walls" with two object nodes of two entities each, one quad
// per corner of the view.
void BuildTwoNodeLayer()
{
    const std::string quad = RedQuad();
    // Both entities of an object node lie on the same corner, so red disappears there only when
    // both are gone.
    PlaceEntity("Site/Walls", "wall-1", "wall-1a", quad, kCorners[0]);
    PlaceEntity("Site/Walls", "wall-1", "wall-1b", quad, kCorners[0]);
    PlaceEntity("Site/Walls", "wall-2", "wall-2a", quad, kCorners[3]);
    PlaceEntity("Site/Walls", "wall-2", "wall-2b", quad, kCorners[3]);
    // Two more at the other corners, on nodes below the object nodes.
    Scene().getSceneNode("wall-1")->createChildSceneNode("wall-1-part", kCorners[1] - kCorners[0])
        ->attachObject(Scene().createEntity("wall-1c", quad));
    // A child's position is relative to its parent: corner 2 minus corner 3 is (-1, 0, 0), which
    // carries the quad from wall-2's corner to the opposite one.
    Scene().getSceneNode("wall-2")->createChildSceneNode("wall-2-part", kCorners[2] - kCorners[3])
        ->attachObject(Scene().createEntity("wall-2c", quad));
}

TEST_F(TeardownTest, LayerTeardownRemovesEveryObjectFromTheFrameAndKeepsTheNodes)
{
    BuildTwoNodeLayer();
    // Objects of other kinds attached in the layer go as well.
    Scene().getSceneNode("wall-1")->attachObject(Scene().createLight("wall-lamp"));
    Scene().getSceneNode("wall-2")->attachObject(Scene().createManualObject("wall-sketch"));
    // Rendered first to prove that all four corners were red; a black frame afterwards would mean
    // little without it.
    vexatest::Frame before = engine().Render();
    for (const Ogre::Vector3& corner : kCorners)
        ASSERT_TRUE(ShowsAt(before, corner, Ogre::ColourValue::Red)) << corner;
    const size_t nodes = SceneNodeCount();

    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls"));

    vexatest::Frame after = engine().Render();
    EXPECT_EQ(after.CountDiffering(Ogre::ColourValue::Black), 0);
    EXPECT_EQ(SceneNodeCount(), nodes);
    // The layer path "Site/Walls" is found in the scene as the node "Site\Walls", with the slash
    // turned into a backslash.
    for (const char* node : {"Site\\Walls", "wall-1", "wall-2", "wall-1-part", "wall-2-part"}) {
        ASSERT_TRUE(HasNode(node)) << node;
        EXPECT_EQ(Scene().getSceneNode(node)->numAttachedObjects(), 0u) << node;
    }
    // Detached entities would still be counted here, so zero shows that they were destroyed and
    // not merely taken off their nodes.
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_FALSE(Scene().hasLight("wall-lamp"));
    EXPECT_FALSE(Scene().hasManualObject("wall-sketch"));
}

TEST_F(TeardownTest, ObjectNodeTeardownReachesNodesBelowItAndNothingElse)
{
    BuildTwoNodeLayer();
    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls", "wall-1"));

    vexatest::Frame frame = engine().Render();
    EXPECT_EQ(CountAround(frame, kCorners[0], Ogre::ColourValue::Red), 0);
    EXPECT_EQ(CountAround(frame, kCorners[1], Ogre::ColourValue::Red), 0) << "the child node's object goes too";
    EXPECT_TRUE(ShowsAt(frame, kCorners[2], Ogre::ColourValue::Red));
    EXPECT_TRUE(ShowsAt(frame, kCorners[3], Ogre::ColourValue::Red));
    EXPECT_TRUE(HasNode("wall-1"));
    EXPECT_TRUE(HasNode("wall-1-part"));
    // Six entities less wall-1a, wall-1b and wall-1c.
    EXPECT_EQ(EntityCount(), 3u);
}

TEST_F(TeardownTest, ObjectNodeFormsLookUnderTheRootWhenTheLayerIsMissing)
{
    const std::string quad = RedQuad();
    PlaceEntity("", "loose", "loose-a", quad);
    PlaceEntity("", "loose", "loose-b", quad);
    PlaceEntity("", "loose", "loose-c", quad);

    // The upper-case name finds "loose-b", and the other two entities stay for the node form
    // below.
    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("No/Such/Layer", "loose", "LOOSE-B"));
    EXPECT_FALSE(Scene().hasEntity("loose-b"));
    EXPECT_EQ(EntityCount(), 2u);

    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("No/Such/Layer", "loose"));
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_TRUE(HasNode("loose"));
}

TEST_F(TeardownTest, MissingNodesLayersAndScenesAnswerFalseAndChangeNothing)
{
    BuildTwoNodeLayer();
    // The object node is looked for only directly under the layer (or the
    // root), and a layer path names exactly one layer node.
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls", "wall-1-part"));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls", "missing"));
    // The entity exists on wall-1, but a missing object node ends the call before any name could
    // match.
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls", "missing", "wall-1a"));
    // An empty layer path means the root, and wall-1 sits one level further down, under the layer
    // node.
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode("", "wall-1"));
    for (const char* path : {"", "Site", "Walls", "Site/Walls/"}) {
        EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode(path)) << path;
        EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx(path)) << path;
    }
    EXPECT_EQ(EntityCount(), 6u);

    // Without a context each form has to answer false. It is handed back before the checks below,
    // which show that the refused calls left the layer intact.
    engine().ClearContext();
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls", "wall-1"));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls"));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode("Site/Walls", "wall-1", "wall-1a"));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("Site/Walls"));
    engine().HandOverContext();
    EXPECT_EQ(EntityCount(), 6u);
    EXPECT_TRUE(HasNode("Site\\Walls"));
}

TEST_F(TeardownTest, NamedRemovalIgnoresCaseTakesOnlyTheFirstMatchAndOnlyFromTheNode)
{
    Ogre::SceneNode* node = ObjectNode(Layer("Named"), "named-node", Ogre::Vector3::ZERO);
    // Three names differ only in case, so a search that ignores case has several candidates, and
    // "other" has to be passed over.
    for (const char* name : {"other", "ABC", "abc", "aBc"})
        node->attachObject(Scene().createManualObject(name));
    node->createChildSceneNode("named-child")->attachObject(Scene().createManualObject("deep"));
    // Entry 0 is expected to be "other". The name of entry 1 is read from the node's own list, so
    // the test does not fix which spelling comes first.
    const std::string firstMatch = node->getAttachedObjects()[1]->getName();

    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("Named", "named-node", "Abc"));
    EXPECT_FALSE(Scene().hasManualObject(firstMatch));
    EXPECT_EQ(node->numAttachedObjects(), 3u);

    // True reports that the node was found, not that something was removed: neither "DEEP" nor
    // "nothing" matches an object on this node.
    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("Named", "named-node", "DEEP"));
    EXPECT_TRUE(Scene().hasManualObject("deep")) << "children are not searched";
    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("Named", "named-node", "nothing"));
    EXPECT_EQ(node->numAttachedObjects(), 3u);
}

TEST_F(TeardownTest, LayerRemovalTakesTheLayerNodeWithAllItsNodes)
{
    BuildTwoNodeLayer();
    PlaceEntity("Site", "site-node", "site-entity", RedQuad());
    const size_t nodes = SceneNodeCount();

    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("Site/Walls"));

    // The five are the layer node, its two object nodes and their two child nodes.
    EXPECT_EQ(SceneNodeCount(), nodes - 5);
    for (const char* node : {"Site\\Walls", "wall-1", "wall-2", "wall-1-part", "wall-2-part"})
        EXPECT_FALSE(HasNode(node)) << node;
    EXPECT_EQ(EntityCount(), 1u) << "the unrelated layer Site keeps its entity";
    vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(ShowsAt(frame, Ogre::Vector3::ZERO, Ogre::ColourValue::Red));
    for (const Ogre::Vector3& corner : kCorners)
        EXPECT_EQ(CountAround(frame, corner, Ogre::ColourValue::Red), 0) << corner;
    // The path no longer leads to a layer, so a second removal fails as well.
    EXPECT_FALSE(CCreateGLTFObj::SetLayerVisible("Site/Walls", false));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("Site/Walls"));

    // Placing on the path again makes the layer anew.
    ASSERT_NE(PlaceEntity("Site/Walls", "wall-1", "wall-again", RedQuad(), kCorners[0]), nullptr);
    ASSERT_TRUE(HasNode("Site\\Walls"));
    // The parent check shows that wall-1 was made again under the new layer node and not directly
    // under the root.
    EXPECT_EQ(Scene().getSceneNode("wall-1")->getParent(), Scene().getSceneNode("Site\\Walls"));
    EXPECT_TRUE(CCreateGLTFObj::SetLayerVisible("Site/Walls", false));
}

} // namespace
