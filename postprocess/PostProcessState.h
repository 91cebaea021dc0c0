// The library-wide record of which full-screen effects are on: one slot per
// effect, each the viewport its compositor sits on (null: off) and the name
// of that compositor. The host owns the viewports; a slot only remembers the
// pointer between attaching and detaching.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

#include <array>

namespace Ogre {
class Viewport;
}

enum class EffectSlot { Snow, Rain, ColorCorrect, ColorLevel };

struct EffectSlotState {
    Ogre::Viewport* viewport = nullptr;
    CString name;
};

struct PostProcessState {
    // Indexed by EffectSlot.
    std::array<EffectSlotState, 4> slots;

    EffectSlotState& Slot(EffectSlot slot) { return slots[static_cast<std::size_t>(slot)]; }
};

// The single state, made cleared on the first call.
PostProcessState& GetPostProcessState();

// Whether the effect of the slot is on.
bool IsEffectOn(EffectSlot slot);
