// Shader texts of the example tiles' glTF content, as 3D Tiles of the glTF
// 1.0 era carry them: a batch id attribute beside the usual ones.
#pragma once

namespace examples {

// Buildings: a colour per vertex, lit from a fixed direction in view space.
inline const char* kBuildingVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec3 a_color;
attribute float a_batchId;
varying vec3 v_normal;
varying vec3 v_color;
void main(void)
{
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0);
}
)";

inline const char* kBuildingFragment = R"(precision highp float;
uniform vec3 u_lightDirection;
varying vec3 v_normal;
varying vec3 v_color;
void main(void)
{
    float lambert = max(dot(normalize(v_normal), normalize(u_lightDirection)), 0.0);
    gl_FragColor = vec4(v_color * (0.45 + 0.55 * lambert), 1.0);
}
)";

// A plate coloured by its distance to a lamp node: the lamp's place reaches
// the program through a parameter bound to the node (MODELVIEW of "lamp"),
// which the host computes. Green within 2 m of the lamp, red beyond.
inline const char* kLampVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat4 u_lampTransform;
attribute vec3 a_position;
varying vec3 v_toLamp;
void main(void)
{
    vec4 position = u_modelViewMatrix * vec4(a_position, 1.0);
    v_toLamp = u_lampTransform[3].xyz - position.xyz;
    gl_Position = u_projectionMatrix * position;
}
)";

inline const char* kLampFragment = R"(precision highp float;
varying vec3 v_toLamp;
void main(void)
{
    gl_FragColor = length(v_toLamp) < 2.0 ? vec4(0.1, 0.8, 0.2, 1.0) : vec4(0.8, 0.1, 0.1, 1.0);
}
)";

} // namespace examples
