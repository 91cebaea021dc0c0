// Snow: procedural flakes from the screen position and the running time,
// mixed half-and-half with the scene.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/QuadVertexSource.h"
#include "postprocess/WeatherUniforms.h"

namespace {

CString GlslSnowFragmentSource()
{
    CString text;
    text += "uniform sampler2D colorTexture; \n";
    text += "uniform vec4 czm_viewport; \n";
    text += "uniform float time_0_X; \n";
    text += "varying vec2 v_textureCoordinates; \n";
    text += "float snow(vec2 uv,float scale) \n";
    text += "{ \n";
    text += "\tfloat time = time_0_X; \n";
    text += "\tfloat w=smoothstep(1.,0.,-uv.y*(scale/10.));if(w<.1)return 0.; \n";
    text += "\tuv+=time/scale;uv.y+=time*2./scale;uv.x+=sin(uv.y+time*.5)/scale; \n";
    text += "\tuv*=scale;vec2 s=floor(uv),f=fract(uv),p;float k=3.,d; \n";
    text += "\tp=.5+.35*sin(11.*fract(sin((s+p+scale)*mat2(7,3,6,5))*5.))-f;d=length(p);k=min(d,k); \n";
    text += "\tk=smoothstep(0.,k,sin(f.x+f.y)*0.01); \n";
    text += "\treturn k*w; \n";
    text += "} \n";
    text += "void main(void) \n";
    text += "{ \n";
    text += "\tvec2 resolution = czm_viewport.xy; \n";
    text += "\tvec2 uv=(gl_FragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); \n";
    text += "\tvec3 finalColor=vec3(0); \n";
    text += "\tfloat c = 0.0; \n";
    text += "\tc+=snow(uv,30.)*.0; \n";
    text += "\tc+=snow(uv,20.)*.0; \n";
    text += "\tc+=snow(uv,15.)*.0; \n";
    text += "\tc+=snow(uv,10.); \n";
    text += "\tc+=snow(uv,8.); \n";
    text += "\tc+=snow(uv,6.); \n";
    text += "\tc+=snow(uv,5.); \n";
    text += "\tfinalColor=(vec3(c)); \n";
    text += "\tgl_FragColor = mix(texture2D(colorTexture, v_textureCoordinates), vec4(finalColor,1), 0.5); \n";
    text += "} \n";
    return text;
}

CString HlslSnowFragmentSource()
{
    CString text;
    text += "uniform float4 czm_viewport; \n";
    text += "uniform float time_0_X; \n";
    text += "uniform sampler2D colorTexture; \n";
    text += "struct PS_INPUT \n";
    text += "{ \n";
    text += "\tfloat2 uv:TEXCOORD0; \n";
    text += "\tfloat4 fragCoord:TEXCOORD1; \n";
    text += "\tfloat4 screenSpace : SV_Position; \n";
    text += "}; \n";
    text += "float snow(float2 uv,float scale) \n";
    text += "{ \n";
    text += "\tfloat time = time_0_X; \n";
    text += "\tfloat w=smoothstep(1.,0.,-uv.y*(scale/10.));if(w<.1)return 0.; \n";
    text += "\tuv+=time/scale;uv.y+=time*2./scale;uv.x+=sin(uv.y+time*.5)/scale; \n";
    text += "\tuv*=scale;float2 s=floor(uv),f=frac(uv);float k=3.; \n";
    text += "\tfloat2 temp1 = mul(float2(s.x+scale, s.y+scale), float2x2(7,3,6,5)); \n";
    text += "\tfloat temp21 = sin(temp1.x)*5.; \n";
    text += "\tfloat temp22 = sin(temp1.y)*5.; \n";
    text += "\tfloat2 temp2 = float2(temp21, temp22); \n";
    text += "\tfloat2 temp3 = 11.*frac(temp2); \n";
    text += "\tfloat2 p=.5+.35*sin(temp3)-f; \n";
    text += "\tfloat d=length(p);k=min(d,k); \n";
    text += "\tk=smoothstep(0.,k,sin(f.x+f.y)*0.01); \n";
    text += "\treturn k*w; \n";
    text += "} \n";
    text += "float4 PS(PS_INPUT In) : COLOR \n";
    text += "{ \n";
    text += "\tfloat2 resolution = czm_viewport.xy; \n";
    text += "\tfloat4 fragCoord = float4(In.screenSpace.x, czm_viewport.y-In.screenSpace.y, In.screenSpace.z, In.screenSpace.w); \n";
    text += "\tfloat2 uv=(fragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); \n";
    text += "\tfloat3 finalColor=float3(0.0,0.0,0.0); \n";
    text += "\tfloat c = 0.0; \n";
    text += "\tc+=snow(uv,30.)*.0; \n";
    text += "\tc+=snow(uv,20.)*.0; \n";
    text += "\tc+=snow(uv,15.)*.0; \n";
    text += "\tc+=snow(uv,10.); \n";
    text += "\tc+=snow(uv,8.); \n";
    text += "\tc+=snow(uv,6.); \n";
    text += "\tc+=snow(uv,5.); \n";
    text += "\tfinalColor=float3(c,c,c); \n";
    text += "\tfloat4 fragColor = lerp(tex2D(colorTexture, In.uv), float4(finalColor,1), 0.5); \n";
    text += "\treturn fragColor; \n";
    text += "} \n";
    return text;
}

CString BuildSnowFragmentSource(bool glsl)
{
    return glsl ? GlslSnowFragmentSource() : HlslSnowFragmentSource();
}

} // namespace

namespace POSTPROCESS {

bool CreateSnow()
{
    EffectDescription snow{"QKSnow",
                           651,
                           BuildQuadVertexSourceWithFragCoord,
                           "QKSNOWVP",
                           BuildSnowFragmentSource,
                           "QKSNOWFP",
                           WeatherFragmentUniforms(),
                           EffectSlot::Snow};
    return RunEffectCreation(snow);
}

bool DestorySnow()
{
    DetachEffect(EffectSlot::Snow);
    return true;
}

bool HasSnow()
{
    return IsEffectOn(EffectSlot::Snow);
}

} // namespace POSTPROCESS
