// The library-wide record of which full-screen effects are on: one slot per
// effect, each the viewport its compositor sits on (null: off) and the name
// of that compositor. The host owns the viewports; a slot only remembers the
// pointer between attaching and detaching.
#pragma once

#include "platform/CString.h"

namespace Ogre {
class Viewport;
}

enum class EffectSlot { Snow, Rain, ColorCorrect, ColorLevel };

struct PostProcessState {
    Ogre::Viewport* snowViewport = nullptr;
    Ogre::Viewport* rainViewport = nullptr;
    Ogre::Viewport* colorCorrectViewport = nullptr;
    Ogre::Viewport* colorLevelViewport = nullptr;
    CString snowName;
    CString rainName;
    CString colorCorrectName;
    CString colorLevelName;
};

// The single state, made cleared on the first call.
PostProcessState& GetPostProcessState();

// The viewport and name fields of one slot.
Ogre::Viewport*& SlotViewport(PostProcessState& state, EffectSlot slot);
CString& SlotName(PostProcessState& state, EffectSlot slot);
