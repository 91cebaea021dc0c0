// The WebGL shader texts of the fixtures, as glTF 1.0 files carry them.
#pragma once

namespace examples {

// Lit by a light whose direction is its node's +Z axis in view space, as
// the COLLADA converter writes lights: a MODELVIEW parameter bound to the
// light's node.
inline const char* kNodeLightVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
uniform mat4 u_lightTransform;
attribute vec3 a_position;
attribute vec3 a_normal;
varying vec3 v_normal;
varying vec3 v_lightDirection;
void main(void)
{
    v_normal = u_normalMatrix * a_normal;
    v_lightDirection = mat3(u_lightTransform) * vec3(0.0, 0.0, 1.0);
    gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0);
}
)";

inline const char* kNodeLightFragment = R"(precision highp float;
uniform vec4 u_diffuse;
varying vec3 v_normal;
varying vec3 v_lightDirection;
void main(void)
{
    float lambert = max(dot(normalize(v_normal), normalize(v_lightDirection)), 0.0);
    gl_FragColor = vec4(u_diffuse.rgb * (0.1 + 0.9 * lambert), u_diffuse.a);
}
)";

// Every uniform semantic, each checked against the others: green where all
// agree, red where one is wrong. LOCAL is checked through the MODEL of the
// parent node (a parameter bound to it), VIEWPORT through the aspect ratio
// of the projection.
inline const char* kSemanticsVertex = R"(precision highp float;
uniform mat4 u_local;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_modelView;
uniform mat4 u_modelViewProjection;
uniform mat4 u_modelInverse;
uniform mat4 u_viewInverse;
uniform mat4 u_projectionInverse;
uniform mat4 u_modelViewInverse;
uniform mat4 u_modelViewProjectionInverse;
uniform mat3 u_modelInverseTranspose;
uniform mat3 u_modelViewInverseTranspose;
uniform vec4 u_viewport;
uniform mat4 u_parentModel;
attribute vec3 a_position;
attribute vec3 a_normal;
varying float v_agree;
varying float v_shade;

// Differences relative to the size of the expected matrix.
float Off(mat4 a, mat4 b)
{
    float difference = 0.0;
    float size = 1.0;
    for (int c = 0; c < 4; c++) {
        vec4 d = abs(a[c] - b[c]);
        vec4 s = abs(b[c]);
        difference += d.x + d.y + d.z + d.w;
        size += s.x + s.y + s.z + s.w;
    }
    return difference / size;
}

// How far the transpose of `inverseTranspose` times `m` is from the identity.
float OffInverseTranspose(mat3 inverseTranspose, mat3 m)
{
    float difference = 0.0;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            difference += abs(dot(inverseTranspose[r], m[c]) - (r == c ? 1.0 : 0.0));
    return difference;
}

void main(void)
{
    mat4 identity = mat4(1.0);
    mat3 model3 = mat3(u_model[0].xyz, u_model[1].xyz, u_model[2].xyz);
    mat3 modelView3 = mat3(u_modelView[0].xyz, u_modelView[1].xyz, u_modelView[2].xyz);
    float worst = 0.0;
    worst = max(worst, Off(u_view * u_model, u_modelView));
    worst = max(worst, Off(u_projection * u_modelView, u_modelViewProjection));
    worst = max(worst, Off(u_parentModel * u_local, u_model));
    worst = max(worst, Off(u_modelInverse * u_model, identity));
    worst = max(worst, Off(u_viewInverse * u_view, identity));
    worst = max(worst, Off(u_projectionInverse * u_projection, identity));
    worst = max(worst, Off(u_modelViewInverse * u_modelView, identity));
    worst = max(worst, Off(u_modelViewProjectionInverse * u_modelViewProjection, identity));
    worst = max(worst, 0.1 * OffInverseTranspose(u_modelInverseTranspose, model3));
    worst = max(worst, 0.1 * OffInverseTranspose(u_modelViewInverseTranspose, modelView3));
    float aspect = u_projection[1][1] / u_projection[0][0];
    bool viewportAgrees = u_viewport.x == 0.0 && u_viewport.y == 0.0 && u_viewport.z > 1.0 && u_viewport.w > 1.0 &&
                          abs(aspect - u_viewport.z / u_viewport.w) < 0.01;
    v_agree = worst < 0.002 && viewportAgrees ? 1.0 : 0.0;
    v_shade = 0.55 + 0.45 * abs(normalize(u_modelViewInverseTranspose * a_normal).z);
    gl_Position = u_modelViewProjection * vec4(a_position, 1.0);
}
)";

inline const char* kSemanticsFragment = R"(precision highp float;
varying float v_agree;
varying float v_shade;
void main(void)
{
    vec3 colour = v_agree > 0.5 ? vec3(0.15, 0.8, 0.25) : vec3(0.9, 0.1, 0.1);
    gl_FragColor = vec4(colour * v_shade, 1.0);
}
)";

// Skinned by up to four joints of JOINTMATRIX, as skinned models carry it.
inline const char* kSkinnedVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat4 u_jointMatrix[2];
attribute vec3 a_position;
attribute vec4 a_joint;
attribute vec4 a_weight;
void main(void)
{
    mat4 skin = a_weight.x * u_jointMatrix[int(a_joint.x)] + a_weight.y * u_jointMatrix[int(a_joint.y)] +
                a_weight.z * u_jointMatrix[int(a_joint.z)] + a_weight.w * u_jointMatrix[int(a_joint.w)];
    gl_Position = u_projectionMatrix * u_modelViewMatrix * skin * vec4(a_position, 1.0);
}
)";

inline const char* kFlatFragment = R"(precision highp float;
uniform vec4 u_diffuse;
void main(void)
{
    gl_FragColor = u_diffuse;
}
)";

} // namespace examples
