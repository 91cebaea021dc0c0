// The full-screen material of an effect: no depth test and one clamped,
// unfiltered texture unit whose texture the compositor pass supplies.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

// Makes the material, or loads it unchanged when it exists. False only when
// the material manager cannot create it.
bool CreateEffectMaterial(const CString& name);
