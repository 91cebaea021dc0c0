/*
 * Picks the effects' shading language from the render system's name and completes GLSL texts.
 */
#include "postprocess/EffectLanguage.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

bool EffectsUseGlsl()
{
    // Find gives -1 without a match, so a match at position 0 counts.
    return CCreateGLTFObj::GetCurRenderSystemName().Find("OpenGL", 0) >= 0;
}

CString WithGlslVersionLine(const CString& glslText)
{
    return CString("#version 120\n") + glslText;
}
