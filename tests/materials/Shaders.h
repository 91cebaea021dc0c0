// GLSL texts of the kind glTF 1.0 carries: GLSL ES 1.00 without #version,
// attributes named as the host names them.
#pragma once

namespace mattest {

// Model-view, projection and a 3x3 normal matrix; normal and uv0 passed on.
constexpr const char* kLitVertex = R"(
precision highp float;
attribute vec3 VXvertex;
attribute vec3 VXnormal;
attribute vec2 VXuv0;
uniform mat4 u_modelView;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
varying vec3 v_normal;
varying vec2 v_uv;
void main()
{
    v_normal = u_normalMatrix * VXnormal;
    v_uv = VXuv0;
    gl_Position = u_projection * u_modelView * vec4(VXvertex, 1.0);
}
)";

// The view-space normal as a colour, at half brightness where u > 0.5.
constexpr const char* kNormalColourFragment = R"(
precision highp float;
varying vec3 v_normal;
varying vec2 v_uv;
void main()
{
    float shade = v_uv.x < 0.5 ? 1.0 : 0.5;
    gl_FragColor = vec4((normalize(v_normal) * 0.5 + 0.5) * shade, 1.0);
}
)";

// Position through one model-view-projection matrix.
constexpr const char* kMvpVertex = R"(
precision highp float;
attribute vec3 VXvertex;
uniform mat4 u_mvp;
void main()
{
    gl_Position = u_mvp * vec4(VXvertex, 1.0);
}
)";

// One colour from a uniform.
constexpr const char* kUniformColourFragment = R"(
precision highp float;
uniform vec4 u_colour;
void main()
{
    gl_FragColor = u_colour;
}
)";

} // namespace mattest
