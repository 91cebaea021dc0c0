uniform sampler2D colorTexture; 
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
