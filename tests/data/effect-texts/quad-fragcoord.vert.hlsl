float4x4 u_worldViewProj; 
struct VS_INPUT 
{ 
	float4 position:  POSITION; 
}; 
struct VS_OUTPUT 
{ 
	float4 oPosition: POSITION; 
	float2 oUv:TEXCOORD0; 
	float4 oFragCoord:TEXCOORD1; 
}; 
VS_OUTPUT VS(VS_INPUT input) 
{ 
	VS_OUTPUT Out = (VS_OUTPUT)0; 
	Out.oPosition = mul(u_worldViewProj, input.position); 
	float4 projectedPosition = Out.oPosition; 
	float4 normalizedPosition = projectedPosition / projectedPosition.w; 
	float4x4 ndcBiasMatrix = float4x4( 0.5, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0,0.0, 0.0, 0.5, 0.0,0.5, 0.5, 0.5, 1.0 ); 
	float4 ndcPosition = mul(ndcBiasMatrix, normalizedPosition); 
	Out.oFragCoord = ndcPosition; 
	float2 inPos = sign(input.position.xy); 
	Out.oUv = (float2(inPos.x, -inPos.y) + 1.0)/2.0; 
	return Out; 
}; 
