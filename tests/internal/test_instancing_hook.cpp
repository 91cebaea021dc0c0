// The instancing hook's life on scene managers, and how many instances a
// draw may render.
#include "Engine.h"

#include "meshes/InstanceCount.h"
#include "shadermesh/ShaderMeshRegistry.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreVertexIndexData.h>

#include <memory>

namespace {

using InstancingHookTest = vexatest::EngineTest;

// Makes a buffer of four-byte records whose contents are never filled in, as these cases are about
// record counts. The step rate says how many instances share one record and is set for
// per-instance buffers alone.
Ogre::HardwareVertexBufferSharedPtr Stream(size_t records, bool perInstance, size_t stepRate = 1)
{
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        4, records, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    if (perInstance) {
        buffer->setInstanceDataStepRate(stepRate);
        buffer->setIsInstanceData(true);
    }
    return buffer;
}

TEST_F(InstancingHookTest, CapacityIsTheShortestPerInstanceStream)
{
    // Per-vertex streams do not limit the capacity: with 8 vertices and instance streams of 5 and
    // 3 records the answer is 3. With a step rate of 2, four records serve 4 * 2 = 8 instances.
    // Without any per-instance stream it is 1.
    struct Case {
        std::vector<std::pair<size_t, bool>> streams;
        size_t stepRate;
        size_t capacity;
    } cases[] = {
        {{{8, false}}, 1, 1},
        {{{8, false}, {5, true}, {3, true}}, 1, 3},
        {{{8, false}, {6, true}}, 1, 6},
        {{{2, false}, {4, true}}, 2, 8},
    };
    for (const Case& c : cases) {
        Ogre::VertexData data;
        unsigned short source = 0;
        for (const auto& stream : c.streams)
            data.vertexBufferBinding->setBinding(source++, Stream(stream.first, stream.second, c.stepRate));
        EXPECT_EQ(InstanceCapacity(data), c.capacity);
    }
}

TEST_F(InstancingHookTest, AnEntityWithACountBringsTheHookToItsOwnScene)
{
    // Hooks left by earlier tests are taken off first; otherwise the check that the engine's own
    // scene has none could fail for their sake.
    ReleaseInstancingHooks();
    Ogre::SceneManager* other = engine().root->createSceneManager();
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createPlane(
        "hook-plane", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0),
        1, 1);
    Ogre::Entity* once = other->createEntity(mesh);
    SetEntityInstanceCount(once, 1);
    EXPECT_FALSE(HasInstancingHook(other)) << "a count of one needs no hook";
    Ogre::Entity* many = other->createEntity(mesh);
    SetEntityInstanceCount(many, 3);
    EXPECT_TRUE(HasInstancingHook(other));
    EXPECT_FALSE(HasInstancingHook(engine().scene));
    // The entity asks for 3, but the capacity of its vertex data limits the draw to 1.
    EXPECT_EQ(InstancesToDraw(many->getSubEntity(0)), 1u) << "a plane has no per-instance stream";

    // The scene manager going takes the hook with it.
    engine().root->destroySceneManager(other);
    // The pointer no longer refers to a live object here, so it may serve as a lookup key and
    // nothing more.
    EXPECT_FALSE(HasInstancingHook(other));
    Ogre::MeshManager::getSingleton().remove("hook-plane");
}

TEST_F(InstancingHookTest, ReleaseTakesTheHooksOffAndTheCountIsOneAfterAFrame)
{
    // Asking twice for the same scene and once for null must both be harmless; the single release
    // below has to undo the repeated request.
    EnsureInstancingHook(engine().scene);
    EnsureInstancingHook(engine().scene);
    EnsureInstancingHook(nullptr);
    ASSERT_TRUE(HasInstancingHook(engine().scene));
    Ogre::RenderSystem* renderSystem = engine().root->getRenderSystem();
    // A count left on the render system would multiply whatever is drawn next, so a frame has to
    // end with it back at 1.
    renderSystem->setGlobalNumberOfInstances(5);
    engine().Render();
    EXPECT_EQ(renderSystem->getGlobalNumberOfInstances(), 1u) << "nothing drawn later inherits a count";

    ReleaseShaderMeshRegistry();
    EXPECT_FALSE(HasInstancingHook(engine().scene));
    // A frame must still render once the hook is off.
    engine().Render();
}

} // namespace
