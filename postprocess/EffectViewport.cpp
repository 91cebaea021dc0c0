/*
 * Picks the viewport an effect is attached to, trying the scene manager first and the render
 * window second. Nothing is cached, so the answer can differ between calls.
 */
#include "postprocess/EffectViewport.h"

#include "frame/Listener.h"

#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

namespace {

bool IsUsable(const Ogre::Viewport* viewport)
{
    return viewport && viewport->getTarget();
}

Ogre::Viewport* FirstUsableViewport(Ogre::RenderTarget& target)
{
    const unsigned short count = target.getNumViewports();
    for (unsigned short index = 0; index < count; ++index) {
        Ogre::Viewport* viewport = target.getViewport(index);
        if (IsUsable(viewport))
            return viewport;
    }
    return nullptr;
}

} // namespace

Ogre::Viewport* FindEffectViewport()
{
    const RenderContext* context = GetListener()->GetRenderContext();
    if (context->sceneManager) {
        Ogre::Viewport* current = context->sceneManager->getCurrentViewport();
        // An unusable current viewport does not end the search; control falls through to the
        // window's viewports.
        if (IsUsable(current))
            return current;
    }
    if (context->renderWindow)
        return FirstUsableViewport(*context->renderWindow);
    return nullptr;
}
