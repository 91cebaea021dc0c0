#include "postprocess/PostProcessState.h"

PostProcessState& GetPostProcessState()
{
    // Holds plain pointers and strings only, so it may outlive the engine.
    static PostProcessState state;
    return state;
}

Ogre::Viewport*& SlotViewport(PostProcessState& state, EffectSlot slot)
{
    switch (slot) {
    case EffectSlot::Snow:
        return state.snowViewport;
    case EffectSlot::Rain:
        return state.rainViewport;
    case EffectSlot::ColorCorrect:
        return state.colorCorrectViewport;
    case EffectSlot::ColorLevel:
        break;
    }
    return state.colorLevelViewport;
}

CString& SlotName(PostProcessState& state, EffectSlot slot)
{
    switch (slot) {
    case EffectSlot::Snow:
        return state.snowName;
    case EffectSlot::Rain:
        return state.rainName;
    case EffectSlot::ColorCorrect:
        return state.colorCorrectName;
    case EffectSlot::ColorLevel:
        break;
    }
    return state.colorLevelName;
}
