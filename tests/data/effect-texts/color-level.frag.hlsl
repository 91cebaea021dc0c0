uniform float3 u_InColorParam; 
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
