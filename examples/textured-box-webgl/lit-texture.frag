precision highp float;
uniform sampler2D u_diffuse;
uniform vec3 u_lightDirection;
uniform float u_alpha;
varying vec3 v_normal;
varying vec2 v_texcoord0;
void main(void)
{
    float lambert = max(dot(normalize(v_normal), normalize(u_lightDirection)), 0.0);
    vec4 colour = texture2D(u_diffuse, v_texcoord0);
    gl_FragColor = vec4(colour.rgb * (0.3 + 0.7 * lambert), colour.a * u_alpha);
}
