// Colour correction: brightness, saturation and contrast of the whole view,
// changeable while the effect runs.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/EffectUniform.h"
#include "postprocess/QuadVertexSource.h"

namespace {

const char* const kColorCorrectName = "QKColorCorrect";
const char* const kColorParam = "u_colorParam";

CString GlslColorCorrectFragmentSource()
{
    CString text;
    text += "uniform sampler2D colorTexture; \n";
    text += "uniform vec3 u_colorParam; \n";
    text += "varying vec2 v_textureCoordinates; \n";
    text += "void main(void) \n";
    text += "{ \n";
    text += "\t// brightness :[Range(0.0f, 3.0f)] \n";
    text += "\tvec4 renderTex = texture2D(colorTexture, v_textureCoordinates); \n";
    text += "\tvec3 finalColor = renderTex.rgb * u_colorParam.x; \n";
    text += "\t//  _saturation:[Range(0.0f, 3f)] \n";
    text += "\tfloat Luminance = 0.215 * renderTex.r + 0.7154 * renderTex.g + 0.0721 *renderTex.b; \n";
    text += "\tvec3 LuminanceColor = vec3 (Luminance,Luminance,Luminance); \n";
    text += "\tfinalColor = mix (LuminanceColor,finalColor,u_colorParam.y); \n";
    text += "\t//  _contrast:[Range(0.0f, 3f)] \n";
    text += "\tvec3 avgColor = vec3 (0.5,0.5,0.5); \n";
    text += "\tfinalColor = mix (avgColor,finalColor,u_colorParam.z); \n";
    text += "\tgl_FragColor = vec4 (finalColor,renderTex.a); \n";
    text += "} \n";
    return text;
}

CString HlslColorCorrectFragmentSource()
{
    CString text;
    text += "uniform float3 u_colorParam; \n";
    text += "uniform sampler2D colorTexture; \n";
    text += "struct PS_INPUT \n";
    text += "{ \n";
    text += "\tfloat2 uv:TEXCOORD0; \n";
    text += "}; \n";
    text += "float4 PS(PS_INPUT In) : COLOR \n";
    text += "{ \n";
    text += "\t// brightness :[Range(0.0f, 3.0f)] \n";
    text += "\tfloat4 renderTex = tex2D(colorTexture, In.uv); \n";
    text += "\tfloat3 finalColor = renderTex.rgb * u_colorParam.x; \n";
    text += "\t//  _saturation:[Range(0.0f, 3f)] \n";
    text += "\tfloat Luminance = 0.215 * renderTex.r + 0.7154 * renderTex.g + 0.0721 *renderTex.b; \n";
    text += "\tfloat3 LuminanceColor = float3(Luminance,Luminance,Luminance); \n";
    text += "\tfinalColor = lerp(LuminanceColor,finalColor,u_colorParam.y); \n";
    text += "\t//  _contrast:[Range(0.0f, 3f)] \n";
    text += "\tfloat3 avgColor = float3(0.5,0.5,0.5); \n";
    text += "\tfinalColor = lerp(avgColor,finalColor,u_colorParam.z); \n";
    text += "\treturn float4(finalColor,renderTex.a);; \n";
    text += "} \n";
    return text;
}

CString BuildColorCorrectFragmentSource(bool glsl)
{
    return glsl ? GlslColorCorrectFragmentSource() : HlslColorCorrectFragmentSource();
}

EffectUniformList ColorCorrectUniforms(double brightness, double saturation, double contrast)
{
    EffectUniformList uniforms(0, 8);
    uniforms.append(ValueUniform(kColorParam, GLTFUtils::DT_FLOAT_VEC3, {brightness, saturation, contrast}));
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
    AcArray<double> values(0, 8);
    values.append(brightness);
    values.append(saturation);
    values.append(contrast);
    UpdateEffectUniform(kColorCorrectName, kColorParam, values);
    return true;
}

bool DestoryColorCorrect()
{
    DetachEffect(EffectSlot::ColorCorrect);
    return true;
}

bool HasColorCorrect()
{
    return IsEffectOn(EffectSlot::ColorCorrect);
}

} // namespace POSTPROCESS
