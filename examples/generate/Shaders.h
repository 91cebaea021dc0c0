// The examples' WebGL shader texts, as glTF 1.0 files carry them.
#pragma once

namespace examples {

// Position, normal and texture coordinates; a texture lit from a fixed
// direction in view space; the alpha through "u_alpha".
inline const char* kTexturedVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texcoord0;
varying vec3 v_normal;
varying vec2 v_texcoord0;
void main(void)
{
    v_normal = u_normalMatrix * a_normal;
    v_texcoord0 = a_texcoord0;
    gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0);
}
)";

inline const char* kTexturedFragment = R"(precision highp float;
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
)";

// A uniform diffuse colour lit the same way.
inline const char* kLitVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
attribute vec3 a_position;
attribute vec3 a_normal;
varying vec3 v_normal;
void main(void)
{
    v_normal = u_normalMatrix * a_normal;
    gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0);
}
)";

inline const char* kLitFragment = R"(precision highp float;
uniform vec4 u_diffuse;
uniform vec3 u_lightDirection;
uniform float u_alpha;
varying vec3 v_normal;
void main(void)
{
    float lambert = max(dot(normalize(v_normal), normalize(u_lightDirection)), 0.0);
    gl_FragColor = vec4(u_diffuse.rgb * (0.3 + 0.7 * lambert), u_diffuse.a * u_alpha);
}
)";

// Points coloured by an extra attribute of 8-bit components.
inline const char* kPointVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform float u_pointSize;
attribute vec3 a_position;
attribute vec3 a_color;
varying vec3 v_color;
void main(void)
{
    v_color = a_color / 255.0;
    gl_PointSize = u_pointSize;
    gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0);
}
)";

inline const char* kPointFragment = R"(precision highp float;
varying vec3 v_color;
void main(void)
{
    gl_FragColor = vec4(v_color, 1.0);
}
)";

} // namespace examples
