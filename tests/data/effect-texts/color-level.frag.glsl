uniform vec3 u_InColorParam; 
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
