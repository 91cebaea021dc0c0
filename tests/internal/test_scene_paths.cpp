// Layer paths and node names on the scene graph: the layer-node name, the
// child lookup and the three ways of resolving a layer.
#include "Engine.h"

#include "frame/ScenePaths.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

using vexatest::EngineTest;

using ScenePathsTest = EngineTest;

// Checks how a layer path leads to a scene node: each slash becomes a backslash, and the result is
// the name of a single direct child of the root. "Site/Walls" is therefore one node called
// "Site\Walls", not a node "Walls" below "Site". The later tests create such nodes in a scene and
// look them up with FindChildNode and with ResolveLayerNode, whose mode decides what a missing
// layer gives.
TEST(LayerNodeName, SlashesBecomeBackslashesAndNothingElseChanges)
{
    // Leading, trailing and doubled slashes are kept one for one: "/a//b/" has six characters and
    // so has its name. A backslash passes through, so "A/B" and "A\B" name the same layer.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"", ""}, {"Site", "Site"}, {"Site/Walls", "Site\\Walls"}, {"A\\B", "A\\B"},
        {"/a//b/", "\\a\\\\b\\"}, {" Mixed Case/x ", " Mixed Case\\x "},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(LayerNodeName(c.path), c.name) << c.path;
}

TEST_F(ScenePathsTest, FindChildNodeSeesOnlyDirectChildren)
{
    Ogre::SceneNode* root = engine().scene->getRootSceneNode();
    Ogre::SceneNode* layer = root->createChildSceneNode("paths-layer");
    Ogre::SceneNode* object = layer->createChildSceneNode("paths-object");

    EXPECT_EQ(FindChildNode(root, "paths-layer"), layer);
    EXPECT_EQ(FindChildNode(layer, "paths-object"), object);
    EXPECT_EQ(FindChildNode(root, "paths-object"), nullptr) << "a grandchild is not a child";
    EXPECT_EQ(FindChildNode(layer, "missing"), nullptr);
    // A null parent gives null, so the result of one lookup can serve as the parent of the next.
    EXPECT_EQ(FindChildNode(nullptr, "paths-layer"), nullptr);
}

TEST_F(ScenePathsTest, ResolutionModes)
{
    Ogre::SceneNode* root = engine().scene->getRootSceneNode();
    // The node gets its backslash name directly, so finding it by "Site/Walls" shows that the path
    // was converted.
    Ogre::SceneNode* existing = root->createChildSceneNode("Site\\Walls");

    // An empty path.
    EXPECT_EQ(ResolveLayerNode(root, "", LayerResolution::FindOrCreate), root);
    EXPECT_EQ(ResolveLayerNode(root, "", LayerResolution::FindOrRoot), root);
    // An empty path stands for the root itself in the other two modes; only FindOrFail answers it
    // with null.
    EXPECT_EQ(ResolveLayerNode(root, "", LayerResolution::FindOrFail), nullptr);

    // An existing layer, by either separator.
    for (LayerResolution mode : {LayerResolution::FindOrCreate, LayerResolution::FindOrRoot, LayerResolution::FindOrFail}) {
        // The mode makes no difference for a layer that exists; FindOrCreate must not add a second
        // one, which the child count at the end confirms.
        EXPECT_EQ(ResolveLayerNode(root, "Site/Walls", mode), existing);
        EXPECT_EQ(ResolveLayerNode(root, "Site\\Walls", mode), existing);
    }

    // A missing layer.
    EXPECT_EQ(ResolveLayerNode(root, "Site", LayerResolution::FindOrRoot), root);
    EXPECT_EQ(ResolveLayerNode(root, "Site", LayerResolution::FindOrFail), nullptr);
    Ogre::SceneNode* made = ResolveLayerNode(root, "Site", LayerResolution::FindOrCreate);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "Site");
    EXPECT_EQ(made->getParent(), root);
    // A new layer has no transform of its own, so whatever is attached to it keeps its place
    // relative to the root.
    EXPECT_EQ(made->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(made->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(ResolveLayerNode(root, "Site", LayerResolution::FindOrFail), made);
    EXPECT_EQ(root->numChildren(), 3u) << "camera node, Site\\Walls, Site; nothing else";
}

// The length is passed explicitly because a CString made from a plain C string would end at the
// NUL. WithNul("Site", "/Walls") holds 4 + 1 + 6 = 11 characters.
CString WithNul(const char* before, const char* after)
{
    const std::string text = std::string(before) + '\0' + after;
    return CString(text.data(), static_cast<int>(text.size()));
}

// The engine sees a name up to its first NUL; a '/' after the NUL is not
// part of the layer's name.
TEST_F(ScenePathsTest, NamesWithANulInsideAreTheirBytesBeforeIt)
{
    Ogre::SceneNode* root = engine().scene->getRootSceneNode();
    Ogre::SceneNode* site = root->createChildSceneNode("Site\\Walls");
    Ogre::SceneNode* object = site->createChildSceneNode("paths-nul-object");

    EXPECT_EQ(ResolveLayerNode(root, WithNul("Site/Walls", "tail"), LayerResolution::FindOrFail), site);
    EXPECT_EQ(ResolveLayerNode(root, WithNul("Site/Walls", "/x"), LayerResolution::FindOrFail), site);
    EXPECT_EQ(ResolveLayerNode(root, WithNul("Site\\Walls", "a/b"), LayerResolution::FindOrFail), site);
    // Only "Site" counts here, and the scene has no such layer. Reading past the NUL must not lead
    // to "Site\Walls".
    EXPECT_EQ(ResolveLayerNode(root, WithNul("Site", "/Walls"), LayerResolution::FindOrFail), nullptr);
    EXPECT_EQ(FindChildNode(site, WithNul("paths-nul-object", "tail")), object);
    // The bytes before the NUL are only a prefix of the node's name; joining the two halves would
    // wrongly give a match.
    EXPECT_EQ(FindChildNode(site, WithNul("paths-nul", "-object")), nullptr);

    // Creation cuts the name at the NUL too, so the "/1" behind it leaves no trace in the new
    // node's name.
    Ogre::SceneNode* made = ResolveLayerNode(root, WithNul("Plan/Level", "/1"), LayerResolution::FindOrCreate);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "Plan\\Level");
}

// Paths follow each other as a host's calls do: each gives its own layer,
// and a layer node the host destroyed and made again is found anew.
TEST_F(ScenePathsTest, EachPathFindsItsOwnLayerWhateverCameBefore)
{
    Ogre::SceneNode* root = engine().scene->getRootSceneNode();
    Ogre::SceneNode* walls = root->createChildSceneNode("Site\\Walls");
    Ogre::SceneNode* site = root->createChildSceneNode("Site");
    // The sequence repeats a path, switches between layers and mixes the separators, so an answer
    // carried over from an earlier call would show as the wrong node.
    const char* const order[] = {"Site/Walls", "Site/Walls", "Site", "Site\\Walls", "Site", "Site/Walls"};
    for (const char* path : order)
        EXPECT_EQ(ResolveLayerNode(root, path, LayerResolution::FindOrFail), CString(path) == "Site" ? site : walls)
            << path;
    EXPECT_EQ(ResolveLayerNode(root, WithNul("Site", "x"), LayerResolution::FindOrFail), site);
    EXPECT_EQ(ResolveLayerNode(root, "Site", LayerResolution::FindOrFail), site);

    // From here on walls points to a destroyed node and must not be used. The lookups have to
    // notice that the layer is gone, although the same path was resolved before.
    engine().scene->destroySceneNode(walls);
    EXPECT_EQ(ResolveLayerNode(root, "Site/Walls", LayerResolution::FindOrFail), nullptr);
    EXPECT_EQ(ResolveLayerNode(root, "Site/Walls", LayerResolution::FindOrRoot), root);
    // The new node may or may not get the old address, so the result is compared with the pointer
    // returned here.
    Ogre::SceneNode* again = root->createChildSceneNode("Site\\Walls");
    EXPECT_EQ(ResolveLayerNode(root, "Site/Walls", LayerResolution::FindOrFail), again);
    Ogre::SceneNode* otherParent = site->createChildSceneNode("Other");
    EXPECT_EQ(ResolveLayerNode(root, "Other", LayerResolution::FindOrFail), nullptr) << "not a child of the root";
    EXPECT_EQ(ResolveLayerNode(root, "Site/Walls", LayerResolution::FindOrFail), again);
    (void)otherParent;
}

TEST_F(ScenePathsTest, CreatingALayerWhoseNameIsTakenElsewhereRaisesTheEngineError)
{
    Ogre::SceneNode* root = engine().scene->getRootSceneNode();
    // Node names are unique within the whole scene manager, but the lookup sees only the root's
    // children. "Taken" is thus not found, and the attempt to create it throws because a
    // grandchild already has the name.
    root->createChildSceneNode("paths-holder")->createChildSceneNode("Taken");
    EXPECT_THROW(ResolveLayerNode(root, "Taken", LayerResolution::FindOrCreate), Ogre::Exception);
}

} // namespace
