/*
 * Runs the steps that switch an effect on, in a fixed order. Material and compositor share the
 * effect's name, under which both programs are then generated and the compositor is attached last,
 * when everything it draws with has been set up.
 */
#include "postprocess/EffectCreation.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"
#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCompositor.h"
#include "postprocess/EffectLanguage.h"
#include "postprocess/EffectMaterial.h"

namespace {

CString ProgramText(CString (*build)(bool glsl), bool glsl)
{
    const CString text = build(glsl);
    // Only GLSL knows the #version line; HLSL text passes through as built.
    return glsl ? WithGlslVersionLine(text) : text;
}

} // namespace

bool RunEffectCreation(EffectDescription& effect)
{
    const CString name = effect.effectName;
    if (!CreateEffectMaterial(name))
        return false;
    if (!CreateEffectCompositor(name, name, effect.identifier))
        return false;
    // Asked once, so that both programs are in the same language.
    const bool glsl = EffectsUseGlsl();

    EffectUniformList vertexUniforms = QuadVertexUniforms();
    CCreateGLTFObj::GenerateProgram(name, ProgramText(effect.vertexSource, glsl), effect.vertexProgramName,
                                    vertexUniforms, true, glsl);
    CCreateGLTFObj::GenerateProgram(name, ProgramText(effect.fragmentSource, glsl), effect.fragmentProgramName,
                                    effect.fragmentUniforms, false, glsl);

    AttachEffect(effect.slot, name);
    return true;
}
