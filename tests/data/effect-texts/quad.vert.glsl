varying vec2 v_textureCoordinates; 
void main(void) 
{ 
	gl_Position = ftransform(); 
	vec2 inPos = sign(gl_Vertex.xy); 
	v_textureCoordinates = (vec2(inPos.x, -inPos.y) + 1.0)/2.0; 
} 
