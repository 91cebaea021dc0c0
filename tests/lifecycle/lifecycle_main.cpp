// The library registers its listener with the host service when it is
// loaded and unregisters it when it is unloaded; unloaded while the engine
// lives, it leaves nothing of itself on the engine.
#include "HostSession.h"
#include "VexaMultiSys/VexaMultiSys.h"
#include "VexaOgreAppGLTF/Records.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreWorkQueue.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

namespace {

TEST(ModuleLifecycle, ListenerRegisteredAtLoadAndRemovedAtUnload)
{
    ASSERT_EQ(VexaHostListenerCount(), 0);

    void* library = dlopen(VEXA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(VexaHostListenerCount(), 1);

    // The host's release notification and context hand-over reach it.
    VexaHostNotifyRelease();
    void* values[11] = {};
    VexaHostSetRenderContext(values);
    EXPECT_EQ(VexaHostListenerCount(), 1);

    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(VexaHostListenerCount(), 0);

    // Loading it again registers a listener again.
    library = dlopen(VEXA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(VexaHostListenerCount(), 1);
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(VexaHostListenerCount(), 0);
}

// The engine's core takes no locks in this build: a session runs no work
// queue threads that could log beside the render thread.
TEST(HostSessionStart, RunsTheWorkQueueWithoutThreads)
{
    vexahost::HostSession session{vexahost::SessionOptions()};
    ASSERT_NE(session.root, nullptr);
    auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(session.root->getWorkQueue());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getWorkerThreadCount(), 0u);
}

TEST(HostService, AnswersOnlyItsInterfaceIdentifier)
{
    unsigned char id[16] = {0x96, 0xDB, 0xDF, 0x9D, 0x19, 0xA1, 0x25, 0x2C,
                            0x98, 0xE8, 0xF8, 0x5C, 0xCE, 0xF0, 0x32, 0x86};
    EXPECT_NE(VexaMultiSys(id), nullptr);
    id[15] ^= 1;
    EXPECT_EQ(VexaMultiSys(id), nullptr);
    EXPECT_EQ(VexaMultiSys(nullptr), nullptr);
}

// The exported operations, looked up by their symbols in the loaded library.
using BeginMeshShader = void (*)(const CString&);
using EndMeshShader = void (*)(const AcGePoint3d&, const AcGePoint3d&);
using CreateEntity = bool (*)(const AcGePoint3d&, const CString&, const CString&, const CString&, const AcGeMatrix3d&,
                              unsigned int, double, bool, CString&, int);

template <class Function>
Function Symbol(void* library, const char* name)
{
    void* address = dlsym(library, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Function>(address);
}

// Whether a hook rides on the scene: a hook puts the render system's
// instance count back to one after every queue it draws.
bool HookRidesOn(vexahost::HostSession& session)
{
    Ogre::RenderSystem* renderSystem = session.root->getRenderSystem();
    renderSystem->setGlobalNumberOfInstances(5);
    session.root->renderOneFrame();
    const bool reset = renderSystem->getGlobalNumberOfInstances() == 1;
    renderSystem->setGlobalNumberOfInstances(1);
    return reset;
}

TEST(ModuleLifecycle, UnloadedWhileTheEngineLivesItLeavesNothingOnTheEngine)
{
    vexahost::HostSession session{vexahost::SessionOptions()};
    void* library = dlopen(VEXA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    session.HandOverContext();

    const auto begin = Symbol<BeginMeshShader>(library, "_ZN14CCreateGLTFObj16BeginMesh_ShaderERK7CString");
    const auto end = Symbol<EndMeshShader>(library, "_ZN14CCreateGLTFObj14EndMesh_ShaderERK11AcGePoint3dS2_");
    const auto place = Symbol<CreateEntity>(
        library, "_ZN14CCreateGLTFObj12CreateEntityERK11AcGePoint3dRK7CStringS5_S5_RK12AcGeMatrix3djdbRS3_i");
    ASSERT_TRUE(begin && end && place);
    // A filed builder, an entity of three instances and an unfinished builder.
    begin("unload/filed");
    end(AcGePoint3d(-1, -1, -1), AcGePoint3d(1, 1, 1));
    CString entity;
    ASSERT_TRUE(place(AcGePoint3d(), "unload/filed", "unload/layer", "unload/node", AcGeMatrix3d(), 1, 1.0, false,
                      entity, 3));
    begin("unload/unfinished");
    std::weak_ptr<Ogre::Mesh> filed = Ogre::MeshManager::getSingleton().getByName("unload/filed");
    std::weak_ptr<Ogre::Mesh> unfinished = Ogre::MeshManager::getSingleton().getByName("unload/unfinished");
    ASSERT_FALSE(filed.expired());
    ASSERT_TRUE(HookRidesOn(session)) << "the instanced entity brings the hook";

    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(VexaHostListenerCount(), 0);
    // A hook left behind would run unloaded code in this frame, and the
    // entity would report its destruction to it.
    EXPECT_FALSE(HookRidesOn(session));
    session.scene->destroyAllEntities();
    Ogre::MeshManager::getSingleton().removeAll();
    EXPECT_TRUE(filed.expired()) << "the filed builder let go of its mesh";
    EXPECT_TRUE(unfinished.expired()) << "the unfinished builder let go of its mesh";
}

} // namespace
