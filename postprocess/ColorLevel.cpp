// Colour levels: input black point, gamma and white point, output black and
// white points, fixed when the effect is created.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/QuadVertexSource.h"

namespace {

CString GlslColorLevelFragmentSource()
{
    CString text;
    text += "uniform vec3 u_InColorParam; \n";
    text += "uniform vec2 u_OutColorParam; \n";
    text += "uniform sampler2D colorTexture; \n";
    text += "varying vec2 v_textureCoordinates; \n";
    text += "float GetPixelLevel(float pixelColor) \n";
    text += "{ \n";
    text += "\tfloat _inBlack = u_InColorParam.x; \n";
    text += "\tfloat _inGamma = u_InColorParam.y; \n";
    text += "\tfloat _inWhite = u_InColorParam.z; \n";
    text += "\tfloat _outWhite = u_OutColorParam.y; \n";
    text += "\tfloat _outBlack = u_OutColorParam.x; \n";
    text += "\tfloat pixelResult; \n";
    text += "\tpixelResult = (pixelColor * 255.0); \n";
    text += "\tpixelResult = max(0, pixelResult - _inBlack); \n";
    text += "\tpixelResult = clamp(pow(pixelResult / (_inWhite - _inBlack), _inGamma), 0.0, 1.0); \n";
    text += "\tpixelResult = (pixelResult * (_outWhite - _outBlack) + _outBlack)/255.0; \n";
    text += "\treturn pixelResult; \n";
    text += "} \n";
    text += "void main(void) \n";
    text += "{ \n";
    text += "\tvec4 c = texture2D (colorTexture, v_textureCoordinates); \n";
    text += "\tfloat outRPixel  = GetPixelLevel(c.r); \n";
    text += "\tfloat outGPixel = GetPixelLevel(c.g); \n";
    text += "\tfloat outBPixel = GetPixelLevel(c.b); \n";
    text += "\tgl_FragColor = vec4(outRPixel,outGPixel,outBPixel,c.a); \n";
    text += "} \n";
    return text;
}

CString HlslColorLevelFragmentSource()
{
    CString text;
    text += "uniform float3 u_InColorParam; \n";
    text += "uniform float2 u_OutColorParam; \n";
    text += "uniform sampler2D colorTexture; \n";
    text += "struct PS_INPUT \n";
    text += "{ \n";
    text += "\tfloat2 uv:TEXCOORD0; \n";
    text += "}; \n";
    text += "float GetPixelLevel(float pixelColor) \n";
    text += "{ \n";
    text += "\tfloat _inBlack = u_InColorParam.x; \n";
    text += "\tfloat _inGamma = u_InColorParam.y; \n";
    text += "\tfloat _inWhite = u_InColorParam.z; \n";
    text += "\tfloat _outWhite = u_OutColorParam.y; \n";
    text += "\tfloat _outBlack = u_OutColorParam.x; \n";
    text += "\tfloat pixelResult; \n";
    text += "\tpixelResult = (pixelColor * 255.0); \n";
    text += "\tpixelResult = max(0, pixelResult - _inBlack); \n";
    text += "\tpixelResult = saturate(pow(pixelResult / (_inWhite - _inBlack), _inGamma)); \n";
    text += "\tpixelResult = (pixelResult * (_outWhite - _outBlack) + _outBlack)/255.0; \n";
    text += "\treturn pixelResult; \n";
    text += "} \n";
    text += "float4 PS(PS_INPUT In) : COLOR \n";
    text += "{ \n";
    text += "\tfloat4 c = tex2D(colorTexture, In.uv); \n";
    text += "\tfloat outRPixel  = GetPixelLevel(c.r); \n";
    text += "\tfloat outGPixel = GetPixelLevel(c.g); \n";
    text += "\tfloat outBPixel = GetPixelLevel(c.b); \n";
    text += "\treturn float4(outRPixel,outGPixel,outBPixel,c.a); \n";
    text += "} \n";
    return text;
}

CString BuildColorLevelFragmentSource(bool glsl)
{
    return glsl ? GlslColorLevelFragmentSource() : HlslColorLevelFragmentSource();
}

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
