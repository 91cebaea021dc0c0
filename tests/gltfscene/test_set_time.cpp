// SetTime moves a built model to the moment without building it again: its
// meshes stay the ones built, and it shows what the same scene opened at
// that moment shows, node animations and skins alike.
#include "SceneFixture.h"

#include <OgreEntity.h>

#include <gtest/gtest.h>

#include <set>

namespace vexatest {
namespace {

const std::string kRealFiles = VEXA_REALFILES_DIR;

// The engine's handles of every mesh: a mesh built again has a new one.
std::set<Ogre::ResourceHandle> MeshHandles()
{
    std::set<Ogre::ResourceHandle> handles;
    for (auto meshes = Ogre::MeshManager::getSingleton().getResourceIterator(); meshes.hasMoreElements();
         meshes.moveNext())
        handles.insert(meshes.peekNextValue()->getHandle());
    return handles;
}

// What the scene's entities cover, in world coordinates.
Ogre::AxisAlignedBox Shown(Ogre::SceneManager& scene)
{
    scene.getRootSceneNode()->_update(true, false);
    Ogre::AxisAlignedBox box;
    for (const auto& entity : scene.getMovableObjects("Entity"))
        box.merge(entity.second->getWorldBoundingBox(true));
    return box;
}

class SetTime : public GltfSceneTest {};

TEST_F(SetTime, MovesTheBuiltModelAsAModelOpenedAtThatMoment)
{
    const struct {
        std::string file;
        double moment;
    } cases[] = {
        {kRealFiles + "/BoxAnimated/BoxAnimated.gltf", 2.5},
        {kRealFiles + "/RiggedSimple/RiggedSimple.gltf", 1.0},
    };
    for (const auto& c : cases) {
        vexa::GltfScene scene(engine().scene);
        ASSERT_TRUE(scene.Open(c.file).Ok()) << c.file;
        const Ogre::AxisAlignedBox box = Shown(*engine().scene);
        const float radius = box.getHalfSize().length();
        LookFrom(box.getCenter() + Ogre::Vector3(1.0f, 0.8f, 1.6f) * radius * 2.0f, box.getCenter(), radius * 20);
        Frame before, moved, opened;
        UpdateAndRender(scene, &before);
        const std::set<Ogre::ResourceHandle> built = MeshHandles();
        ASSERT_TRUE(scene.SetTime(c.moment).Ok()) << c.file;
        UpdateAndRender(scene, &moved);
        EXPECT_EQ(MeshHandles(), built) << c.file << ": built again";
        // The camera goes elsewhere and back: the values that follow the
        // view are set anew, the pose stays.
        const Ogre::Vector3 eye = engine().cameraNode->getPosition();
        LookFrom(box.getCenter() + Ogre::Vector3(-1.5f, 0.3f, 1.0f) * radius * 3.0f, box.getCenter(), radius * 20);
        UpdateAndRender(scene);
        LookFrom(eye, box.getCenter(), radius * 20);
        Frame returned;
        UpdateAndRender(scene, &returned);
        EXPECT_EQ(returned.CountDifferingFrom(moved), 0) << c.file << ": the pose did not stay";
        scene.Close();
        // Opened again, the scene is read and built at the moment it was set to.
        ASSERT_TRUE(scene.Open(c.file).Ok()) << c.file;
        UpdateAndRender(scene, &opened);
        EXPECT_GT(moved.CountDifferingFrom(before), moved.width * moved.height / 100) << c.file << ": did not move";
        EXPECT_LT(moved.CountDifferingFrom(opened), moved.width * moved.height / 1000) << c.file;
    }
}

// What a host needs to play the content: where its animations end (morph
// weights' too), and whether SetTime builds it anew, its entities new after
// it, as a file whose morph weights move is.
TEST_F(SetTime, TheContentTellsHowLongItPlaysAndWhetherItIsBuiltAnew)
{
    const struct {
        std::string file;
        double seconds;
        bool buildsAnew;
    } cases[] = {
        {std::string(VEXA_EXAMPLES_DIR) + "/fixtures/gltf2-morph-quad.gltf", 1.0, true},
        {kRealFiles + "/BoxAnimated/BoxAnimated.gltf", 3.708, false},
        {std::string(VEXA_EXAMPLES_DIR) + "/fixtures/float-box.gltf", 0.0, false},
    };
    for (const auto& c : cases) {
        vexa::GltfScene scene(engine().scene);
        ASSERT_TRUE(scene.Open(c.file).Ok()) << c.file;
        const vexa::SceneContent content = scene.Content();
        EXPECT_NEAR(content.animationSeconds, c.seconds, 1e-3) << c.file;
        EXPECT_EQ(content.setTimeBuildsAnew, c.buildsAnew) << c.file;
        const std::set<Ogre::ResourceHandle> built = MeshHandles();
        ASSERT_TRUE(scene.SetTime(0.5).Ok()) << c.file;
        EXPECT_EQ(MeshHandles() != built, c.buildsAnew) << c.file;
    }
}

} // namespace
} // namespace vexatest
