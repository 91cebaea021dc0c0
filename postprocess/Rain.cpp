// Rain: slanted procedural streaks from the screen position and the running
// time, mixed half-and-half with the scene.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/QuadVertexSource.h"
#include "postprocess/WeatherUniforms.h"

namespace {

CString GlslRainFragmentSource()
{
    CString text;
    text += "uniform sampler2D colorTexture; \n";
    text += "uniform vec4 czm_viewport; \n";
    text += "uniform float time_0_X; \n";
    text += "varying vec2 v_textureCoordinates; \n";
    text += "float hash(float x){ \n";
    text += "\treturn fract(sin(x*133.3)*13.13); \n";
    text += "} \n";
    text += "void main(void) \n";
    text += "{ \n";
    text += "\tfloat time = time_0_X; \n";
    text += "\tvec2 resolution = czm_viewport.xy; \n";
    text += "\tvec2 uv=(gl_FragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); \n";
    text += "\tvec3 c=vec3(.6,.7,.8); \n";
    text += "\tfloat a=-.4; \n";
    text += "\tfloat si=sin(a),co=cos(a); \n";
    text += "\tuv*=mat2(co,-si,si,co); \n";
    text += "\tuv*=length(uv+vec2(0,4.9))*.3+1.; \n";
    text += "\tfloat v=1.-sin(hash(floor(uv.x*100.))*2.); \n";
    text += "\tfloat b=clamp(abs(sin(20.*time*v+uv.y*(5./(2.+v))))-.95,0.,1.)*20.; \n";
    text += "\tc*=v*b; \n";
    text += "\tgl_FragColor = mix(texture2D(colorTexture, v_textureCoordinates), vec4(c,1), 0.5); \n";
    text += "} \n";
    return text;
}

CString HlslRainFragmentSource()
{
    CString text;
    text += "uniform float4 czm_viewport; \n";
    text += "uniform float time_0_X; \n";
    text += "uniform sampler2D colorTexture; \n";
    text += "struct PS_INPUT \n";
    text += "{ \n";
    text += "\tfloat2 uv:TEXCOORD0; \n";
    text += "\tfloat4 screenSpace : SV_Position; \n";
    text += "}; \n";
    text += "float hash(float x){ \n";
    text += "\treturn frac(sin(x*133.3)*13.13); \n";
    text += "} \n";
    text += "float4 PS(PS_INPUT In) : COLOR \n";
    text += "{ \n";
    text += "\tfloat time = time_0_X; \n";
    text += "\tfloat2 resolution = czm_viewport.xy; \n";
    text += "\tfloat4 fragCoord = float4(In.screenSpace.x, czm_viewport.y-In.screenSpace.y, In.screenSpace.z, In.screenSpace.w); \n";
    text += "\tfloat2 uv=(fragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); \n";
    text += "\tfloat3 c=float3(.6,.7,.8); \n";
    text += "\tfloat a=-.4; \n";
    text += "\tfloat si=sin(a),co=cos(a); \n";
    text += "\tuv = mul(uv,float2x2(co,-si,si,co)); \n";
    text += "\tfloat2 temp = uv+float2(0,4.9); \n";
    text += "\tuv*=length(temp)*.3+1.; \n";
    text += "\tfloat v=1.-sin(hash(floor(uv.x*100.))*2.); \n";
    text += "\tfloat b=clamp(abs(sin(20.*time*v+uv.y*(5./(2.+v))))-.95,0.,1.)*20.; \n";
    text += "\tc*=v*b; \n";
    text += "\tfloat4 fragColor = lerp(tex2D(colorTexture, In.uv), float4(c,1.0), 0.5); \n";
    text += "\treturn fragColor; \n";
    text += "} \n";
    return text;
}

CString BuildRainFragmentSource(bool glsl)
{
    return glsl ? GlslRainFragmentSource() : HlslRainFragmentSource();
}

} // namespace

namespace POSTPROCESS {

bool CreateRain()
{
    EffectDescription rain{"QKRain",
                           650,
                           BuildQuadVertexSource,
                           "QKRAINVP",
                           BuildRainFragmentSource,
                           "QKRAINFP",
                           WeatherFragmentUniforms(),
                           EffectSlot::Rain};
    return RunEffectCreation(rain);
}

bool DestoryRain()
{
    DetachEffect(EffectSlot::Rain);
    return true;
}

bool HasRain()
{
    return IsEffectOn(EffectSlot::Rain);
}

} // namespace POSTPROCESS
