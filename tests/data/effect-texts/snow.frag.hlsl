uniform float4 czm_viewport; 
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
