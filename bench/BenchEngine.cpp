/*
 * Keeps one process-wide engine for the benchmarks. Start creates the host session and copies its
 * object pointers into the base class; the camera and frame calls then use those copies, while
 * HandOverContext and ClearScene go through the session itself. Both exist only between Start and
 * Stop.
 */
#include "BenchEngine.h"

#include "VexaMultiSys/VexaMultiSys.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <GL/gl.h>

namespace vexabench {

BenchEngine& BenchEngine::Get()
{
    static BenchEngine engine;
    return engine;
}

void BenchEngine::Start()
{
    vexahost::SessionOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.windowTitle = "vexa-bench";
    options.cameraName = "BenchCamera";
    // Engine messages go to a file, so that the benchmark tables stay readable.
    options.logFile = "ogre-bench.log";
    m_session = std::make_unique<vexahost::HostSession>(options);

    // Must come before the lines below, which already use the copied viewport and camera.
    static_cast<vexahost::SessionObjects&>(*this) = *m_session;
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    camera->setAspectRatio(static_cast<float>(kWidth) / kHeight);
    camera->setNearClipDistance(0.1f);
    camera->setFarClipDistance(1000.0f);
    LookAtOrigin(10.0f);
}

void BenchEngine::Stop()
{
    m_session.reset();
    // Clears the copies too, since they would otherwise still point at the ended session's
    // objects.
    static_cast<vexahost::SessionObjects&>(*this) = vexahost::SessionObjects();
}

void BenchEngine::HandOverContext()
{
    m_session->HandOverContext();
}

void BenchEngine::HandOverScene(Ogre::SceneManager* otherScene)
{
    void* values[11] = {};
    values[0] = root;
    values[2] = otherScene;
    // A void pointer forgets its type, so the window is converted to the base class before it is
    // stored; slots not set here stay null.
    values[3] = static_cast<Ogre::RenderTarget*>(window);
    VexaHostSetRenderContext(values);
}

void BenchEngine::ClearScene()
{
    m_session->ClearScene();
}

void BenchEngine::LookAtOrigin(float distance)
{
    camera->setProjectionType(Ogre::PT_PERSPECTIVE);
    camera->setFOVy(Ogre::Degree(45.0f));
    cameraNode->setPosition(0, 0, distance);
    cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
}

void BenchEngine::RenderFrame()
{
    root->renderOneFrame();
    FinishGpuWork();
}

void BenchEngine::FinishGpuWork()
{
    // The engine's GL context is current on this thread.
    glFinish();
}

} // namespace vexabench
