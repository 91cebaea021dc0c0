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

} // namespace examples
