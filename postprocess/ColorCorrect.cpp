// Colour correction: brightness, saturation and contrast of the whole view,
// changeable while the effect runs.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/EffectTexts.h"
#include "postprocess/EffectUniform.h"
#include "postprocess/QuadVertexSource.h"

namespace {

// The effect's name, under which creation registers it and updates address it; both have to use
// the same text.
const char* const kColorCorrectName = "QKColorCorrect";
const char* const kColorParam = "u_colorParam";

EffectUniformList ColorCorrectUniforms(double brightness, double saturation, double contrast)
{
    EffectUniformList uniforms(0, 8);
    // The order is fixed by the fragment program, which reads brightness from x, saturation from y
    // and contrast from z. The values 1, 1, 1 leave the picture unchanged.
    uniforms.append(ValueUniform(kColorParam, GLTFUtils::DT_FLOAT_VEC3, {brightness, saturation, contrast}));
    // Unit 0 is the material's single texture unit, into which the compositor feeds the scene.
    uniforms.append(SamplerUniform("colorTexture", 0));
    return uniforms;
}

} // namespace

namespace POSTPROCESS {

bool CreateColorCorrect(double brightness, double saturation, double contrast)
{
    EffectDescription correction{kColorCorrectName,
                                 652,
                                 BuildQuadVertexSource,
                                 "QColCorVP",
                                 BuildColorCorrectFragmentSource,
                                 "QKColCorFP",
                                 ColorCorrectUniforms(brightness, saturation, contrast),
                                 EffectSlot::ColorCorrect};
    return RunEffectCreation(correction);
}

bool UpdateColorCorrect(double brightness, double saturation, double contrast)
{
    // Same order as at creation: the three values replace the whole vector, so a single setting
    // cannot be changed without passing the other two again.
    AcArray<double> values(0, 8);
    values.append(brightness);
    values.append(saturation);
    values.append(contrast);
    UpdateEffectUniform(kColorCorrectName, kColorParam, values);
    return true;
}

// Returns true also when the effect was off already, as detaching then does nothing.
bool DestoryColorCorrect()
{
    DetachEffect(EffectSlot::ColorCorrect);
    return true;
}

bool HasColorCorrect()
{
    // Tells whether the slot is attached, not whether creation ran: without a viewport, creation
    // succeeds and this stays false.
    return IsEffectOn(EffectSlot::ColorCorrect);
}

} // namespace POSTPROCESS
