/*
 * Builds, on first use, one technique with its vertex and fragment shader texts, and hands the
 * same constant object to each caller. A shader name leads through the attribute or uniform table
 * to a parameter, whose type and semantic describe what it takes. A name changed in a shader text
 * must therefore change in those tables too.
 */
#include "DefaultTechnique.h"

namespace viewer {

namespace {

constexpr int kVec3 = 35665;
constexpr int kVec4 = 35666;
constexpr int kMat3 = 35675;
constexpr int kMat4 = 35676;

const char* kVertex = R"(precision highp float;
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

// Glancing surfaces darken; a primitive without normals shows its plain colour.
const char* kFragment = R"(precision highp float;
uniform vec4 u_diffuse;
varying vec3 v_normal;
void main(void)
{
    float shade = 1.0;
    if (length(v_normal) > 0.01)
        shade = 0.35 + 0.65 * abs(normalize(v_normal).z);
    gl_FragColor = vec4(u_diffuse.rgb * shade, u_diffuse.a);
}
)";

// An empty semantic marks a parameter that carries a value of its own, as "diffuse" does.
gltf::TechniqueParameter Parameter(const char* name, int type, const char* semantic)
{
    gltf::TechniqueParameter p;
    p.name = name;
    p.type = type;
    p.semantic = semantic;
    return p;
}

DefaultTechnique Make()
{
    DefaultTechnique d;
    gltf::Technique& t = d.technique;
    t.id = "default";
    // "diffuse" has to stay last: its grey is set through back() below, so a parameter appended
    // after it would receive the colour instead.
    t.parameters = {
        Parameter("position", kVec3, "POSITION"),
        Parameter("normal", kVec3, "NORMAL"),
        Parameter("modelViewMatrix", kMat4, "MODELVIEW"),
        Parameter("projectionMatrix", kMat4, "PROJECTION"),
        Parameter("normalMatrix", kMat3, "MODELVIEWINVERSETRANSPOSE"),
        Parameter("diffuse", kVec4, ""),
    };
    // glTF 1.0's default material shows 50 % grey.
    t.parameters.back().value = gltf::Json::array({0.5, 0.5, 0.5, 1.0});
    t.attributes = {{"a_position", "position"}, {"a_normal", "normal"}};
    t.uniforms = {{"u_modelViewMatrix", "modelViewMatrix"},
                  {"u_projectionMatrix", "projectionMatrix"},
                  {"u_normalMatrix", "normalMatrix"},
                  {"u_diffuse", "diffuse"}};
    t.states.enable = {2929, 2884};
    d.vertexText = kVertex;
    d.fragmentText = kFragment;
    return d;
}

} // namespace

const DefaultTechnique& TheDefaultTechnique()
{
    // Made on the first call and kept until the program ends, so callers may hold the reference;
    // C++ runs this initialisation once even when threads race to it.
    static const DefaultTechnique technique = Make();
    return technique;
}

} // namespace viewer
