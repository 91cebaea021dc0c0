// The vertex programs of the full-screen quad: clip position and a texture
// coordinate from the sign of the corner, v growing downwards.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

CString BuildQuadVertexSource(bool glsl);

// The HLSL text also hands the 0..1 screen position on as TEXCOORD1.
CString BuildQuadVertexSourceWithFragCoord(bool glsl);
