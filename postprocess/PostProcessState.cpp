/*
 * Gives access to the effect slots in the module state; returned references alias that shared
 * storage.
 */
#include "postprocess/PostProcessState.h"

EffectSlotState& SlotOf(EffectSlot slot)
{
    return AllEffectSlots()[static_cast<std::size_t>(slot)];
}

std::array<EffectSlotState, 4>& AllEffectSlots()
{
    return GetModuleState().effectSlots;
}

bool IsEffectOn(EffectSlot slot)
{
    return SlotOf(slot).viewport != nullptr;
}
