// Changing a float uniform of an effect's fragment program after creation.
#pragma once

#include "VexaOgreAppGLTF/platform/AcArray.h"
#include "VexaOgreAppGLTF/platform/CString.h"

// Writes the values, as floats, into the named constant of the material's
// fragment-program parameters, if it has one. False only when the material
// does not exist. An effect showing the material shows the new values from
// the next frame on.
bool UpdateEffectUniform(const CString& materialName, const CString& uniformName, const AcArray<double>& values);
