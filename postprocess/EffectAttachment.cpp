/*
 * Puts effect compositors on the viewport's chain and takes them off again. Each slot's state
 * remembers viewport and name from attaching, so that detaching and refreshing reach the same
 * chain; a null viewport means the slot is off.
 */
#include "postprocess/EffectAttachment.h"

#include "frame/EngineString.h"
#include "postprocess/EffectViewport.h"

#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

void AttachEffect(EffectSlot slot, const CString& name)
{
    EffectSlotState& state = SlotOf(slot);
    state.viewport = FindEffectViewport();
    if (!state.viewport)
        return;
    state.name = name;
    Ogre::CompositorManager& manager = Ogre::CompositorManager::getSingleton();
    // Position -1 appends at the end of the chain. The engine adds a compositor disabled, hence
    // the separate enabling.
    manager.addCompositor(state.viewport, ToEngine(name), -1);
    manager.setCompositorEnabled(state.viewport, ToEngine(name), true);
}

void DetachEffect(EffectSlot slot)
{
    EffectSlotState& state = SlotOf(slot);
    if (!state.viewport)
        return;
    Ogre::CompositorManager::getSingleton().removeCompositor(state.viewport, ToEngine(state.name));
    state.viewport = nullptr;
}

void RefreshEffectsShowing(const CString& materialName)
{
    Ogre::CompositorManager& manager = Ogre::CompositorManager::getSingleton();
    // The chain is tested for first because getCompositorChain would create a missing one.
    for (const EffectSlotState& state : AllEffectSlots()) {
        // Every effect's compositor bears its material's name.
        if (state.viewport && state.name == materialName && manager.hasCompositorChain(state.viewport))
            manager.getCompositorChain(state.viewport)->_markDirty();
    }
}
