// Colour levels: input black point, gamma and white point, output black and
// white points, fixed when the effect is created.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/EffectTexts.h"
#include "postprocess/QuadVertexSource.h"

namespace {

// The program divides by (input white - input black). Equal points would
// make every pixel inf or NaN; half a level apart, the program instead gives
// the limit of its formula: a hard threshold at the black point, every 8-bit
// level above it white, the others black, still clamped to 0..1.
double DividableInputWhite(double inputBlack, double inputWhite)
{
    constexpr double kHalfLevel = 0.5;
    return static_cast<float>(inputWhite) == static_cast<float>(inputBlack) ? inputBlack + kHalfLevel : inputWhite;
}

EffectUniformList ColorLevelUniforms(double inputBlack, double inputGamma, double inputWhite, double outputBlack,
                                     double outputWhite)
{
    EffectUniformList uniforms(0, 8);
    uniforms.append(ValueUniform("u_InColorParam", GLTFUtils::DT_FLOAT_VEC3,
                                 {inputBlack, inputGamma, DividableInputWhite(inputBlack, inputWhite)}));
    uniforms.append(ValueUniform("u_OutColorParam", GLTFUtils::DT_FLOAT_VEC2, {outputBlack, outputWhite}));
    uniforms.append(SamplerUniform("colorTexture", 0));
    return uniforms;
}

} // namespace

namespace POSTPROCESS {

bool CreateColorLevel(double inputBlack, double inputGamma, double inputWhite, double outputBlack, double outputWhite)
{
    EffectDescription levels{"QKColorLevel",
                             653,
                             BuildQuadVertexSource,
                             "QColLevelVP",
                             BuildColorLevelFragmentSource,
                             "QKColLevelFP",
                             ColorLevelUniforms(inputBlack, inputGamma, inputWhite, outputBlack, outputWhite),
                             EffectSlot::ColorLevel};
    return RunEffectCreation(levels);
}

bool DestoryColorLevel()
{
    DetachEffect(EffectSlot::ColorLevel);
    return true;
}

bool HasColorLevel()
{
    return IsEffectOn(EffectSlot::ColorLevel);
}

} // namespace POSTPROCESS
