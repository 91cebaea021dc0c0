uniform float4 czm_viewport; 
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
