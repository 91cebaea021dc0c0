/*
 * Brings up an OGRE root in a fixed order: log, root, image codecs, optionally the GL render
 * system with its window, then the resource groups. The log manager comes first because the root
 * adopts an existing one instead of making its own. A render system can be looked up by name only
 * after its plugin is loaded.
 */
#include "FuzzEngine.h"

#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreWorkQueue.h>

#include <cstdlib>
#include <string>

#ifndef VEXA_OGRE_PLUGIN_DIR
#error "VEXA_OGRE_PLUGIN_DIR must name OGRE's plugin folder"
#endif

namespace vexafuzz {

namespace {

void LoadPlugin(Ogre::Root& root, const char* name)
{
    root.loadPlugin(std::string(VEXA_OGRE_PLUGIN_DIR) + "/" + name);
}

bool WantsFreeImage()
{
    const char* flag = std::getenv("VEXA_FUZZ_FREEIMAGE");
    // Only the first character counts: "1" and "10" both enable the codec, "0" or an unset
    // variable does not.
    return flag && *flag == '1';
}

} // namespace

void StartEngine(Renderer renderer)
{
    // Engine messages would drown the fuzzer's own output: a silent log.
    auto* logs = new Ogre::LogManager();
    logs->createLog("ogre-fuzz.log", true, false, true);

    auto* root = new Ogre::Root("", "", "");
    LoadPlugin(*root, "Codec_STBI");
    if (WantsFreeImage())
        LoadPlugin(*root, "Codec_FreeImage");
    if (renderer == Renderer::HiddenGL) {
        LoadPlugin(*root, "RenderSystem_GL");
        root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
        // As the host session does: no work queue threads logging beside ours.
        if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(root->getWorkQueue()))
            queue->setWorkerThreadCount(0);
        // False suppresses the automatic window, so the one below gets its own parameters.
        root->initialise(false);
        Ogre::NameValuePairList params;
        params["hidden"] = "true";
        params["vsync"] = "false";
        root->createRenderWindow("vexa-fuzz", 64, 64, false, &params);
    }
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

} // namespace vexafuzz
