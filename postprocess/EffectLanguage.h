// The shading language of the effects' programs.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

// GLSL under a render system whose name contains "OpenGL", HLSL otherwise
// (also when there is no render system).
bool EffectsUseGlsl();

// The effects' GLSL texts carry no #version line, which makes them GLSL 1.10
// on Mesa, where max(0, x) with a float x has no overload and the
// colour-levels program fails to compile. "#version 120" in front keeps the
// texts as they are and compiles all four; the line is added here, at the
// hand-over to program generation, so the texts themselves stay untouched.
CString WithGlslVersionLine(const CString& glslText);
