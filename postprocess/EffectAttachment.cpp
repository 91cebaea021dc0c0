#include "postprocess/EffectAttachment.h"

#include "frame/EngineString.h"
#include "postprocess/EffectViewport.h"

#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

#include <array>

void AttachEffect(EffectSlot slot, const CString& name)
{
    PostProcessState& state = GetPostProcessState();
    Ogre::Viewport*& viewport = SlotViewport(state, slot);
    viewport = FindEffectViewport();
    if (!viewport)
        return;
    SlotName(state, slot) = name;
    Ogre::CompositorManager& manager = Ogre::CompositorManager::getSingleton();
    manager.addCompositor(viewport, ToEngine(name), -1);
    manager.setCompositorEnabled(viewport, ToEngine(name), true);
}

void DetachEffect(EffectSlot slot)
{
    PostProcessState& state = GetPostProcessState();
    Ogre::Viewport*& viewport = SlotViewport(state, slot);
    if (!viewport)
        return;
    Ogre::CompositorManager::getSingleton().removeCompositor(viewport, ToEngine(SlotName(state, slot)));
    viewport = nullptr;
}

void RefreshEffectsShowing(const CString& materialName)
{
    constexpr std::array<EffectSlot, 4> kSlots = {EffectSlot::Snow, EffectSlot::Rain, EffectSlot::ColorCorrect,
                                                  EffectSlot::ColorLevel};
    PostProcessState& state = GetPostProcessState();
    Ogre::CompositorManager& manager = Ogre::CompositorManager::getSingleton();
    for (EffectSlot slot : kSlots) {
        Ogre::Viewport* viewport = SlotViewport(state, slot);
        // Every effect's compositor bears its material's name.
        if (viewport && SlotName(state, slot) == materialName && manager.hasCompositorChain(viewport))
            manager.getCompositorChain(viewport)->_markDirty();
    }
}
