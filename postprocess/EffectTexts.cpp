// The fragment programs of the four effects, as the engine compiles them.
// Each text is kept exactly as the effects have always sent it, trailing
// blanks and tabs included: the program texts are part of what the host's
// tools see under the effects' program names.
#include "postprocess/EffectTexts.h"

// Snow is computed per pixel without a texture: time shifts a grid over the screen, each cell
// holds one flake at a pseudo-random place, and several grids of different scale are added up. A
// larger scale means smaller cells and finer flakes.
CString BuildSnowFragmentSource(bool glsl)
{
    // The text starts straight with its uniforms because the #version line is put in front later,
    // and GLSL accepts that line only ahead of all other code. Screen positions are centred and
    // divided by the shorter side: at 1920 x 1080, y runs from -1 to 1 and x from about -1.78 to
    // 1.78, so cells stay square. A flake fades quickly with the distance d from its centre: where
    // sin(f.x+f.y) is 1, d = 0.01 gives full white and d = 0.1 only 0.028.
    static const char* const kGlsl = R"text(uniform sampler2D colorTexture; 
uniform vec4 czm_viewport; 
uniform float time_0_X; 
varying vec2 v_textureCoordinates; 
float snow(vec2 uv,float scale) 
{ 
	float time = time_0_X; 
	float w=smoothstep(1.,0.,-uv.y*(scale/10.));if(w<.1)return 0.; 
	uv+=time/scale;uv.y+=time*2./scale;uv.x+=sin(uv.y+time*.5)/scale; 
	uv*=scale;vec2 s=floor(uv),f=fract(uv),p;float k=3.,d; 
	p=.5+.35*sin(11.*fract(sin((s+p+scale)*mat2(7,3,6,5))*5.))-f;d=length(p);k=min(d,k); 
	k=smoothstep(0.,k,sin(f.x+f.y)*0.01); 
	return k*w; 
} 
void main(void) 
{ 
	vec2 resolution = czm_viewport.xy; 
	vec2 uv=(gl_FragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); 
	vec3 finalColor=vec3(0); 
	float c = 0.0; 
	c+=snow(uv,30.)*.0; 
	c+=snow(uv,20.)*.0; 
	c+=snow(uv,15.)*.0; 
	c+=snow(uv,10.); 
	c+=snow(uv,8.); 
	c+=snow(uv,6.); 
	c+=snow(uv,5.); 
	finalColor=(vec3(c)); 
	gl_FragColor = mix(texture2D(colorTexture, v_textureCoordinates), vec4(finalColor,1), 0.5); 
} 
)text";
    // Direct3D counts SV_Position.y from the top, OpenGL's gl_FragCoord.y from the bottom, so y is
    // subtracted from the viewport height: at height 1080, 100 becomes 980. Without that the snow
    // would move upwards.
    static const char* const kHlsl = R"text(uniform float4 czm_viewport; 
uniform float time_0_X; 
uniform sampler2D colorTexture; 
struct PS_INPUT 
{ 
	float2 uv:TEXCOORD0; 
	float4 fragCoord:TEXCOORD1; 
	float4 screenSpace : SV_Position; 
}; 
float snow(float2 uv,float scale) 
{ 
	float time = time_0_X; 
	float w=smoothstep(1.,0.,-uv.y*(scale/10.));if(w<.1)return 0.; 
	uv+=time/scale;uv.y+=time*2./scale;uv.x+=sin(uv.y+time*.5)/scale; 
	uv*=scale;float2 s=floor(uv),f=frac(uv);float k=3.; 
	float2 temp1 = mul(float2(s.x+scale, s.y+scale), float2x2(7,3,6,5)); 
	float temp21 = sin(temp1.x)*5.; 
	float temp22 = sin(temp1.y)*5.; 
	float2 temp2 = float2(temp21, temp22); 
	float2 temp3 = 11.*frac(temp2); 
	float2 p=.5+.35*sin(temp3)-f; 
	float d=length(p);k=min(d,k); 
	k=smoothstep(0.,k,sin(f.x+f.y)*0.01); 
	return k*w; 
} 
float4 PS(PS_INPUT In) : COLOR 
{ 
	float2 resolution = czm_viewport.xy; 
	float4 fragCoord = float4(In.screenSpace.x, czm_viewport.y-In.screenSpace.y, In.screenSpace.z, In.screenSpace.w); 
	float2 uv=(fragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); 
	float3 finalColor=float3(0.0,0.0,0.0); 
	float c = 0.0; 
	c+=snow(uv,30.)*.0; 
	c+=snow(uv,20.)*.0; 
	c+=snow(uv,15.)*.0; 
	c+=snow(uv,10.); 
	c+=snow(uv,8.); 
	c+=snow(uv,6.); 
	c+=snow(uv,5.); 
	finalColor=float3(c,c,c); 
	float4 fragColor = lerp(tex2D(colorTexture, In.uv), float4(finalColor,1), 0.5); 
	return fragColor; 
} 
)text";
    // Both texts use the same uniform names, so the values can be set without regard to the
    // language.
    return glsl ? kGlsl : kHlsl;
}

// Rain is drawn as bright crests of a sine wave running along narrow screen columns. A hash of the
// column number gives each column its own speed, wavelength and brightness, so neighbouring
// streaks do not move in step.
CString BuildRainFragmentSource(bool glsl)
{
    // The view is turned by 0.4 radians to slant the streaks, and stretched by the distance from
    // (0, -4.9), a factor of 2.47 at the centre. Columns are 0.01 wide after that. Only the part
    // of |sin| above 0.95 shows, scaled by 20: 0.97 gives 0.4 and 1 gives 1. The final mix is half
    // scene, half rain, so the scene is at half brightness between the streaks.
    static const char* const kGlsl = R"text(uniform sampler2D colorTexture; 
uniform vec4 czm_viewport; 
uniform float time_0_X; 
varying vec2 v_textureCoordinates; 
float hash(float x){ 
	return fract(sin(x*133.3)*13.13); 
} 
void main(void) 
{ 
	float time = time_0_X; 
	vec2 resolution = czm_viewport.xy; 
	vec2 uv=(gl_FragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); 
	vec3 c=vec3(.6,.7,.8); 
	float a=-.4; 
	float si=sin(a),co=cos(a); 
	uv*=mat2(co,-si,si,co); 
	uv*=length(uv+vec2(0,4.9))*.3+1.; 
	float v=1.-sin(hash(floor(uv.x*100.))*2.); 
	float b=clamp(abs(sin(20.*time*v+uv.y*(5./(2.+v))))-.95,0.,1.)*20.; 
	c*=v*b; 
	gl_FragColor = mix(texture2D(colorTexture, v_textureCoordinates), vec4(c,1), 0.5); 
} 
)text";
    // As in the snow program, y is flipped to count from the bottom. The entry point is PS, where
    // GLSL has main.
    static const char* const kHlsl = R"text(uniform float4 czm_viewport; 
uniform float time_0_X; 
uniform sampler2D colorTexture; 
struct PS_INPUT 
{ 
	float2 uv:TEXCOORD0; 
	float4 screenSpace : SV_Position; 
}; 
float hash(float x){ 
	return frac(sin(x*133.3)*13.13); 
} 
float4 PS(PS_INPUT In) : COLOR 
{ 
	float time = time_0_X; 
	float2 resolution = czm_viewport.xy; 
	float4 fragCoord = float4(In.screenSpace.x, czm_viewport.y-In.screenSpace.y, In.screenSpace.z, In.screenSpace.w); 
	float2 uv=(fragCoord.xy*2.-resolution.xy)/min(resolution.x,resolution.y); 
	float3 c=float3(.6,.7,.8); 
	float a=-.4; 
	float si=sin(a),co=cos(a); 
	uv = mul(uv,float2x2(co,-si,si,co)); 
	float2 temp = uv+float2(0,4.9); 
	uv*=length(temp)*.3+1.; 
	float v=1.-sin(hash(floor(uv.x*100.))*2.); 
	float b=clamp(abs(sin(20.*time*v+uv.y*(5./(2.+v))))-.95,0.,1.)*20.; 
	c*=v*b; 
	float4 fragColor = lerp(tex2D(colorTexture, In.uv), float4(c,1.0), 0.5); 
	return fragColor; 
} 
)text";
    return glsl ? kGlsl : kHlsl;
}

// Applies brightness, then saturation, then contrast. The order matters: each step works on the
// result of the one before, and contrast pushes the already brightened colour away from mid-grey.
CString BuildColorCorrectFragmentSource(bool glsl)
{
    // Luminance comes from the original colour, not the brightened one, so at saturation 0
    // brightness has no effect. Factors above 1 extrapolate: contrast 2 turns 0.75 into 0.5 * (1 -
    // 2) + 0.75 * 2 = 1, while contrast 0 gives 0.5 everywhere. Alpha passes through.
    static const char* const kGlsl = R"text(uniform sampler2D colorTexture; 
uniform vec3 u_colorParam; 
varying vec2 v_textureCoordinates; 
void main(void) 
{ 
	// brightness :[Range(0.0f, 3.0f)] 
	vec4 renderTex = texture2D(colorTexture, v_textureCoordinates); 
	vec3 finalColor = renderTex.rgb * u_colorParam.x; 
	//  _saturation:[Range(0.0f, 3f)] 
	float Luminance = 0.215 * renderTex.r + 0.7154 * renderTex.g + 0.0721 *renderTex.b; 
	vec3 LuminanceColor = vec3 (Luminance,Luminance,Luminance); 
	finalColor = mix (LuminanceColor,finalColor,u_colorParam.y); 
	//  _contrast:[Range(0.0f, 3f)] 
	vec3 avgColor = vec3 (0.5,0.5,0.5); 
	finalColor = mix (avgColor,finalColor,u_colorParam.z); 
	gl_FragColor = vec4 (finalColor,renderTex.a); 
} 
)text";
    // Same arithmetic as the GLSL text, with lerp for mix; a change to one belongs in the other,
    // or the picture depends on the render system.
    static const char* const kHlsl = R"text(uniform float3 u_colorParam; 
uniform sampler2D colorTexture; 
struct PS_INPUT 
{ 
	float2 uv:TEXCOORD0; 
}; 
float4 PS(PS_INPUT In) : COLOR 
{ 
	// brightness :[Range(0.0f, 3.0f)] 
	float4 renderTex = tex2D(colorTexture, In.uv); 
	float3 finalColor = renderTex.rgb * u_colorParam.x; 
	//  _saturation:[Range(0.0f, 3f)] 
	float Luminance = 0.215 * renderTex.r + 0.7154 * renderTex.g + 0.0721 *renderTex.b; 
	float3 LuminanceColor = float3(Luminance,Luminance,Luminance); 
	finalColor = lerp(LuminanceColor,finalColor,u_colorParam.y); 
	//  _contrast:[Range(0.0f, 3f)] 
	float3 avgColor = float3(0.5,0.5,0.5); 
	finalColor = lerp(avgColor,finalColor,u_colorParam.z); 
	return float4(finalColor,renderTex.a);; 
} 
)text";
    return glsl ? kGlsl : kHlsl;
}

// Maps each colour channel separately from the input range to the output range. The points are
// given as levels from 0 to 255, whereas the texture delivers 0 to 1, hence the scaling by 255 on
// the way in and out.
CString BuildColorLevelFragmentSource(bool glsl)
{
    // With input 20 to 220, gamma 1 and output 0 to 255, level 120 gives (120 - 20) / 200 = 0.5
    // and so 127.5. Gamma is the exponent itself: 2 makes that 0.25, which is darker. Levels below
    // the black point are raised to 0 before pow, which is undefined for a negative base. Output
    // black 255 and white 0 invert the picture.
    static const char* const kGlsl = R"text(uniform vec3 u_InColorParam; 
uniform vec2 u_OutColorParam; 
uniform sampler2D colorTexture; 
varying vec2 v_textureCoordinates; 
float GetPixelLevel(float pixelColor) 
{ 
	float _inBlack = u_InColorParam.x; 
	float _inGamma = u_InColorParam.y; 
	float _inWhite = u_InColorParam.z; 
	float _outWhite = u_OutColorParam.y; 
	float _outBlack = u_OutColorParam.x; 
	float pixelResult; 
	pixelResult = (pixelColor * 255.0); 
	pixelResult = max(0, pixelResult - _inBlack); 
	pixelResult = clamp(pow(pixelResult / (_inWhite - _inBlack), _inGamma), 0.0, 1.0); 
	pixelResult = (pixelResult * (_outWhite - _outBlack) + _outBlack)/255.0; 
	return pixelResult; 
} 
void main(void) 
{ 
	vec4 c = texture2D (colorTexture, v_textureCoordinates); 
	float outRPixel  = GetPixelLevel(c.r); 
	float outGPixel = GetPixelLevel(c.g); 
	float outBPixel = GetPixelLevel(c.b); 
	gl_FragColor = vec4(outRPixel,outGPixel,outBPixel,c.a); 
} 
)text";
    // saturate is the clamp to 0..1 of the GLSL text. The division relies on the caller keeping
    // input black and white apart, which ColorLevelUniforms does.
    static const char* const kHlsl = R"text(uniform float3 u_InColorParam; 
uniform float2 u_OutColorParam; 
uniform sampler2D colorTexture; 
struct PS_INPUT 
{ 
	float2 uv:TEXCOORD0; 
}; 
float GetPixelLevel(float pixelColor) 
{ 
	float _inBlack = u_InColorParam.x; 
	float _inGamma = u_InColorParam.y; 
	float _inWhite = u_InColorParam.z; 
	float _outWhite = u_OutColorParam.y; 
	float _outBlack = u_OutColorParam.x; 
	float pixelResult; 
	pixelResult = (pixelColor * 255.0); 
	pixelResult = max(0, pixelResult - _inBlack); 
	pixelResult = saturate(pow(pixelResult / (_inWhite - _inBlack), _inGamma)); 
	pixelResult = (pixelResult * (_outWhite - _outBlack) + _outBlack)/255.0; 
	return pixelResult; 
} 
float4 PS(PS_INPUT In) : COLOR 
{ 
	float4 c = tex2D(colorTexture, In.uv); 
	float outRPixel  = GetPixelLevel(c.r); 
	float outGPixel = GetPixelLevel(c.g); 
	float outBPixel = GetPixelLevel(c.b); 
	return float4(outRPixel,outGPixel,outBPixel,c.a); 
} 
)text";
    return glsl ? kGlsl : kHlsl;
}
