// Freeing entities takes their object nodes out of the layer: the layer's
// other children must end in the order, and under the names, that the
// engine's own removal leaves, whatever the host did to the layer in
// between and however many children the layer holds.
#include "SceneTestKit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scenekit;
using vexatest::EngineTest;

using ChildOrderTest = EngineTest;

const std::string kLayerPath = "Plan/Order";

enum class Step {
    LibraryFrees,    // FreeEntityDrawings of the object's entity
    HostDestroys,    // the host destroys entity and node through the engine
    HostMovesToRoot, // the host hangs the node under the root, then the library frees it
};

struct Removal {
    Step step;
    int object;
};

struct OrderCase {
    const char* what;
    int objects;
    std::vector<Removal> removals;
};

std::string LibraryNode(int i) { return "o" + std::to_string(i); }
std::string LibraryEntity(int i) { return "e" + std::to_string(i); }
std::string MirrorNode(int i) { return "m" + std::to_string(i); }

// The children's names without their one-letter prefix.
std::vector<std::string> ChildOrder(const Ogre::Node& parent)
{
    std::vector<std::string> names;
    names.reserve(parent.getChildren().size());
    for (const Ogre::Node* child : parent.getChildren())
        names.push_back(child->getName().substr(1));
    return names;
}

// What the engine alone does for the same step on the mirror layer.
void MirrorStep(Ogre::SceneNode& mirror, const Removal& removal)
{
    Ogre::SceneNode* node = Scene().getSceneNode(MirrorNode(removal.object));
    if (removal.step == Step::HostMovesToRoot) {
        mirror.removeChild(node);
        Scene().getRootSceneNode()->addChild(node);
    }
    Scene().destroySceneNode(node);
}

void LibraryStep(const Removal& removal)
{
    const std::string entity = LibraryEntity(removal.object);
    Ogre::SceneNode* node = Scene().getSceneNode(LibraryNode(removal.object));
    switch (removal.step) {
    case Step::LibraryFrees:
        EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings(entity.c_str(), false, false)) << entity;
        break;
    case Step::HostDestroys:
        Scene().destroyEntity(entity);
        Scene().destroySceneNode(node);
        break;
    case Step::HostMovesToRoot:
        node->getParent()->removeChild(node);
        Scene().getRootSceneNode()->addChild(node);
        EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings(entity.c_str(), false, false)) << entity;
        break;
    }
    EXPECT_FALSE(HasNode(LibraryNode(removal.object))) << "the emptied object node goes";
}

TEST_F(ChildOrderTest, FreedObjectNodesLeaveTheLayerInTheEnginesOrder)
{
    const int beyondIndex = 65540; // the engine indexes children with 16 bits
    const OrderCase cases[] = {
        {"middle, first, last, then the child that moved", 8,
         {{Step::LibraryFrees, 3}, {Step::LibraryFrees, 0}, {Step::LibraryFrees, 6}, {Step::LibraryFrees, 7}}},
        {"every child, front to back", 5,
         {{Step::LibraryFrees, 0}, {Step::LibraryFrees, 1}, {Step::LibraryFrees, 2}, {Step::LibraryFrees, 3},
          {Step::LibraryFrees, 4}}},
        {"the host removes children itself in between", 9,
         {{Step::HostDestroys, 1}, {Step::LibraryFrees, 8}, {Step::HostDestroys, 4}, {Step::LibraryFrees, 2},
          {Step::LibraryFrees, 5}}},
        {"the host moves a node to the root before it is freed", 6,
         {{Step::HostMovesToRoot, 2}, {Step::LibraryFrees, 4}, {Step::LibraryFrees, 5}}},
        {"children beyond the 16-bit index", beyondIndex,
         {{Step::LibraryFrees, beyondIndex - 3}, {Step::LibraryFrees, 10}, {Step::LibraryFrees, beyondIndex - 1},
          {Step::HostDestroys, 65535}, {Step::LibraryFrees, 65534}, {Step::LibraryFrees, 65536}}},
    };
    const std::string quad = RedQuad();
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine().ClearScene();
        Ogre::SceneNode* mirror = Scene().getRootSceneNode()->createChildSceneNode("mirror");
        for (int i = 0; i < c.objects; ++i) {
            PlaceEntity(kLayerPath, LibraryNode(i), LibraryEntity(i), quad);
            mirror->createChildSceneNode(MirrorNode(i));
        }
        Ogre::SceneNode* layer = Scene().getSceneNode("Plan\\Order");
        ASSERT_EQ(ChildOrder(*layer), ChildOrder(*mirror));
        for (const Removal& removal : c.removals) {
            LibraryStep(removal);
            MirrorStep(*mirror, removal);
            ASSERT_EQ(ChildOrder(*layer), ChildOrder(*mirror)) << "after removing " << removal.object;
        }
        EXPECT_EQ(EntityCount(), static_cast<size_t>(c.objects) - c.removals.size());
    }
}

TEST_F(ChildOrderTest, AWholeLayerLeavesTheRootInTheEnginesOrder)
{
    const std::string quad = RedQuad();
    for (const char* layer : {"Plan/A", "Plan/B", "Plan/C", "Plan/D"})
        PlaceEntity(layer, std::string(layer) + "-object", std::string(layer) + "-entity", quad);
    Ogre::SceneNode* root = Scene().getRootSceneNode();
    std::vector<const Ogre::Node*> expected(root->getChildren().begin(), root->getChildren().end());
    const Ogre::Node* removed = Scene().getSceneNode("Plan\\B");
    // The engine's removal: the last child takes the freed place.
    auto place = std::find(expected.begin(), expected.end(), removed);
    ASSERT_NE(place, expected.end());
    *place = expected.back();
    expected.pop_back();

    EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx("Plan/B"));

    EXPECT_EQ(std::vector<const Ogre::Node*>(root->getChildren().begin(), root->getChildren().end()), expected);
    EXPECT_FALSE(HasNode("Plan\\B"));
}

} // namespace
