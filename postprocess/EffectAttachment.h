// Switching an effect's compositor on and off on the host's viewport.
#pragma once

#include "postprocess/PostProcessState.h"

// Finds the viewport and, if there is one, appends the named compositor to
// its chain and enables it; the slot records viewport and name. Without a
// viewport the slot is left off.
void AttachEffect(EffectSlot slot, const CString& name);

// Removes the slot's compositor from its viewport and turns the slot off;
// nothing happens when it is off. Compositor and material stay registered.
void DetachEffect(EffectSlot slot);

// A compositor quad draws with the chain's own copy of its material, made
// when the chain compiles. After the named material changed, the chains of
// the slots showing it are recompiled so that the next frame copies it anew.
void RefreshEffectsShowing(const CString& materialName);
