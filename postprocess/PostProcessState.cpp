#include "postprocess/PostProcessState.h"

PostProcessState& GetPostProcessState()
{
    // Holds plain pointers and strings only, so it may outlive the engine.
    static PostProcessState state;
    return state;
}

bool IsEffectOn(EffectSlot slot)
{
    return GetPostProcessState().Slot(slot).viewport != nullptr;
}
