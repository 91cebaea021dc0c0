uniform float3 u_colorParam; 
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
