float4x4 u_worldViewProj; 
struct VS_INPUT 
{ 
	float4 position:  POSITION; 
}; 
struct VS_OUTPUT 
{ 
	float4 oPosition: POSITION; 
	float2 oUv:TEXCOORD0; 
}; 
VS_OUTPUT VS(VS_INPUT input) 
{ 
	VS_OUTPUT Out = (VS_OUTPUT)0; 
	Out.oPosition = mul(u_worldViewProj, input.position); 
	float2 inPos = sign(input.position.xy); 
	Out.oUv = (float2(inPos.x, -inPos.y) + 1.0)/2.0; 
	return Out; 
}; 
