// The fragment program texts of the full-screen effects, in GLSL or HLSL.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

CString BuildSnowFragmentSource(bool glsl);
CString BuildRainFragmentSource(bool glsl);
CString BuildColorCorrectFragmentSource(bool glsl);
CString BuildColorLevelFragmentSource(bool glsl);
