// The library-wide record of which full-screen effects are on: one slot per
// effect, each the viewport its compositor sits on (null: off) and the name
// of that compositor. The slots live in the module state until unload.
#pragma once

#include "frame/ModuleState.h"

enum class EffectSlot { Snow, Rain, ColorCorrect, ColorLevel };

using EffectSlotState = EffectSlotRecord;

// The slot of one effect.
EffectSlotState& SlotOf(EffectSlot slot);

// Every slot, in the order of EffectSlot.
std::array<EffectSlotState, 4>& AllEffectSlots();

// Whether the effect of the slot is on.
bool IsEffectOn(EffectSlot slot);
