// The sequence every effect runs when it is switched on: material,
// compositor, vertex and fragment program, attachment to the viewport.
#pragma once

#include "postprocess/EffectUniforms.h"
#include "postprocess/PostProcessState.h"

struct EffectDescription {
    const char* effectName; // the material and the compositor
    unsigned int identifier; // of the compositor's render-quad pass
    CString (*vertexSource)(bool glsl);
    const char* vertexProgramName;
    CString (*fragmentSource)(bool glsl);
    const char* fragmentProgramName;
    EffectUniformList fragmentUniforms;
    EffectSlot slot;
};

// False only when the material cannot be made. Without a viewport the effect
// is built but stays off; program generation failures are not reported.
bool RunEffectCreation(EffectDescription& effect);
