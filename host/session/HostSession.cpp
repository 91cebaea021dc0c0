#include "HostSession.h"

#include "VexaMultiSys/VexaMultiSys.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <OgreWorkQueue.h>

#ifndef VEXA_OGRE_PLUGIN_DIR
#error "VEXA_OGRE_PLUGIN_DIR must name OGRE's plugin folder"
#endif

namespace vexahost {

namespace {

const char* const kRenderSystem = "OpenGL Rendering Subsystem";

void LoadPlugin(Ogre::Root& root, const char* name)
{
    root.loadPlugin(std::string(VEXA_OGRE_PLUGIN_DIR) + "/" + name);
}

} // namespace

HostSession::HostSession(const SessionOptions& options) : m_width(options.width), m_height(options.height)
{
    // The message is copied out because it has to outlive the exception, which is gone before Stop
    // runs. The constructor must call Stop itself: a destructor does not run for an object whose
    // constructor throws.
    std::string failure;
    try {
        Start(options);
        return;
    } catch (const Ogre::Exception& e) {
        failure = e.getDescription();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "an unknown failure";
    }
    // The engine stops only once its exception is gone: the exception's code
    // may live in a plugin (the render system) that stopping unloads.
    Stop();
    throw SessionError(failure);
}

HostSession::~HostSession()
{
    Stop();
}

void HostSession::Start(const SessionOptions& options)
{
    // A log of our own before the root makes one: engine messages go to the
    // named file, or nowhere, never to the console.
    m_log = new Ogre::LogManager();
    const bool noFile = options.logFile.empty();
    Ogre::Log* log = m_log->createLog(noFile ? "vexa-host" : options.logFile, true, false, noFile);
    if (options.logListener) {
        log->addListener(options.logListener);
        m_logListener = options.logListener;
    }

    root = new Ogre::Root("", "", "");
    LoadPlugin(*root, "RenderSystem_GL");
    LoadPlugin(*root, "Codec_STBI");
    if (options.freeImage)
        LoadFreeImage();
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName(kRenderSystem);
    if (!renderSystem)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, std::string("the engine has no ") + kRenderSystem,
                    "HostSession");
    root->setRenderSystem(renderSystem);
    // This engine is built with its core unlocked (threads only for the work
    // queue), so a queue worker logging as it starts or stops races the
    // render thread's own logging and the log's listeners. Nothing here
    // loads in the background: the queue runs with no threads of its own.
    if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(root->getWorkQueue()))
        queue->setWorkerThreadCount(0);
    root->initialise(false);

    if (options.createWindow) {
        window = options.createWindow(*root, m_width, m_height);
    } else {
        Ogre::NameValuePairList params;
        params["hidden"] = "true";
        params["vsync"] = "false";
        window = root->createRenderWindow(options.windowTitle, m_width, m_height, false, &params);
    }
    window->setAutoUpdated(true);

    scene = root->createSceneManager();
    camera = scene->createCamera(options.cameraName);
    cameraNode = scene->getRootSceneNode()->createChildSceneNode(options.cameraName + "Node");
    cameraNode->attachObject(camera);
    viewport = window->addViewport(camera);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    HandOverContext();
}

void HostSession::Stop()
{
    if (root) {
        // The library lets go of what it keeps before the engine goes; then
        // the context is taken back so that nothing reaches a dead engine.
        VexaHostNotifyRelease();
        ClearContext();
        if (scene) {
            ClearScene();
            scene->destroyAllCameras();
        }
        if (window)
            window->removeAllViewports();
        if (scene)
            root->destroySceneManager(scene);
        delete root;
    }
    // Only the base part is reset; the log members are still needed below.
    static_cast<SessionObjects&>(*this) = SessionObjects();
    if (m_log && m_logListener)
        m_log->getDefaultLog()->removeListener(m_logListener);
    m_logListener = nullptr;
    // The log goes after the root, which still writes to it while shutting down.
    delete m_log;
    m_log = nullptr;
}

void HostSession::LoadFreeImage()
{
    if (m_freeImageLoaded)
        return;
    // Set before the attempt, so a missing plugin is tried once and not again on later calls.
    m_freeImageLoaded = true;
    try {
        LoadPlugin(*root, "Codec_FreeImage");
    } catch (const Ogre::Exception&) {
        // More formats when it is there; the engine works without it.
    }
}

void HostSession::HandOverContext()
{
    void* values[11] = {};
    values[0] = root;
    values[2] = scene;
    // Listeners read this slot as a RenderTarget pointer. The conversion has to happen here, since
    // a void pointer no longer knows its real type.
    values[3] = static_cast<Ogre::RenderTarget*>(window);
    VexaHostSetRenderContext(values);
}

void HostSession::ClearContext()
{
    void* values[11] = {};
    VexaHostSetRenderContext(values);
}

void HostSession::ClearScene()
{
    Ogre::SceneNode* top = scene->getRootSceneNode();
    // The camera node is taken out of the tree first, as the call below destroys every child of
    // the root node. It goes back in at the end with its own position and orientation unchanged.
    if (cameraNode) {
        cameraNode->detachObject(camera);
        top->removeChild(cameraNode);
    }
    top->removeAndDestroyAllChildren();
    top->detachAllObjects();
    scene->destroyAllEntities();
    scene->destroyAllManualObjects();
    scene->destroyAllBillboardSets();
    scene->destroyAllLights();
    scene->destroyAllInstanceManagers();
    if (cameraNode) {
        top->addChild(cameraNode);
        cameraNode->attachObject(camera);
    }
}

void HostSession::ReadPixels(Ogre::PixelFormat format, void* out) const
{
    // The caller's buffer must hold width times height pixels of the given format, packed without
    // row padding: 64 by 64 at 3 bytes a pixel needs 12288 bytes.
    Ogre::PixelBox box(m_width, m_height, 1, format, out);
    window->copyContentsToMemory(Ogre::Box(0, 0, m_width, m_height), box, Ogre::RenderTarget::FB_AUTO);
}

} // namespace vexahost
