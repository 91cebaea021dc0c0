// The compositor of an effect: the scene (or the previous compositor's
// output) rendered into "rt0", then a screen-filling quad drawn with the
// effect's material reading "rt0" through its texture unit 0.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

// Makes and loads the compositor; one that exists already is left as it is.
bool CreateEffectCompositor(const CString& compositorName, const CString& materialName, unsigned int identifier);
