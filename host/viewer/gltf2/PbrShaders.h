// The GLSL of the viewer's metallic-roughness technique, in WebGL's GLSL ES
// 1.00 as glTF 1.0 techniques carry it. One text serves every material: the
// defines put in front of it (PbrTechnique.cpp) choose the vertex streams,
// textures, alpha mode and lighting of each variant. The texture coordinate
// sets a variant reads (any of the primitive's TEXCOORD_n) are declared and
// passed on by the UV_ATTRIBUTES, UV_VARYINGS and UV_COPIES lists.
#pragma once

namespace gltf2 {

inline const char* const kPbrVertex = R"(precision highp float;
uniform mat4 u_modelViewMatrix;
uniform mat4 u_projectionMatrix;
uniform mat3 u_normalMatrix;
attribute vec3 a_position;
varying vec3 v_position;
#ifdef HAS_NORMALS
attribute vec3 a_normal;
varying vec3 v_normal;
#endif
#ifdef HAS_TANGENTS
attribute vec4 a_tangent;
varying vec4 v_tangent;
#endif
#ifdef UV_SETS
UV_ATTRIBUTES
UV_VARYINGS
#endif
#ifdef HAS_COLOURS
attribute vec4 a_colour;
varying vec4 v_colour;
#endif
#ifdef JOINT_COUNT
attribute vec4 a_joint;
attribute vec4 a_weight;
uniform mat4 u_jointMatrix[JOINT_COUNT];
#endif
void main(void)
{
#ifdef JOINT_COUNT
    mat4 skin = a_weight.x * u_jointMatrix[int(a_joint.x)] + a_weight.y * u_jointMatrix[int(a_joint.y)] +
                a_weight.z * u_jointMatrix[int(a_joint.z)] + a_weight.w * u_jointMatrix[int(a_joint.w)];
#else
    mat4 skin = mat4(1.0);
#endif
    vec4 position = u_modelViewMatrix * (skin * vec4(a_position, 1.0));
    v_position = position.xyz;
#ifdef HAS_NORMALS
    v_normal = u_normalMatrix * (skin * vec4(a_normal, 0.0)).xyz;
#endif
#ifdef HAS_TANGENTS
    v_tangent = vec4((u_modelViewMatrix * (skin * vec4(a_tangent.xyz, 0.0))).xyz, a_tangent.w);
#endif
#ifdef UV_SETS
    UV_COPIES
#endif
#ifdef HAS_COLOURS
    v_colour = a_colour;
#endif
    gl_Position = u_projectionMatrix * position;
}
)";

// Lighting in view space: a key light from the viewer's upper right, a
// weaker fill from the left and an ambient term, unless the file brings
// lights of its own (PUNCTUAL_LIGHTS, written by PbrTechnique.cpp with
// their uniforms). Colours are linear until the tone mapping at the end.
inline const char* const kPbrFragment = R"(precision highp float;
uniform vec4 u_baseColorFactor;
uniform float u_metallicFactor;
uniform float u_roughnessFactor;
uniform vec3 u_emissiveFactor;
uniform float u_alphaCutoff;
uniform float u_alpha;
#ifdef HAS_BASECOLOR_MAP
uniform sampler2D u_baseColorTexture;
uniform mat3 u_baseColorTransform;
#endif
#ifdef HAS_METALROUGH_MAP
uniform sampler2D u_metallicRoughnessTexture;
uniform mat3 u_metallicRoughnessTransform;
#endif
#ifdef HAS_NORMAL_MAP
uniform sampler2D u_normalTexture;
uniform mat3 u_normalTransform;
uniform float u_normalScale;
#endif
#ifdef HAS_OCCLUSION_MAP
uniform sampler2D u_occlusionTexture;
uniform mat3 u_occlusionTransform;
uniform float u_occlusionStrength;
#endif
#ifdef HAS_EMISSIVE_MAP
uniform sampler2D u_emissiveTexture;
uniform mat3 u_emissiveTransform;
#endif
varying vec3 v_position;
#ifdef HAS_NORMALS
varying vec3 v_normal;
#endif
#ifdef HAS_TANGENTS
varying vec4 v_tangent;
#endif
#ifdef UV_SETS
UV_VARYINGS
#endif
#ifdef HAS_COLOURS
varying vec4 v_colour;
#endif
#ifdef IMAGE_LIGHTING
uniform sampler2D u_environment;
uniform float u_environmentLevels;
uniform float u_environmentHalfTexel;
uniform mat4 u_viewInverse;
uniform vec3 u_irradiance0;
uniform vec3 u_irradiance1;
uniform vec3 u_irradiance2;
uniform vec3 u_irradiance3;
uniform vec3 u_irradiance4;
uniform vec3 u_irradiance5;
uniform vec3 u_irradiance6;
uniform vec3 u_irradiance7;
uniform vec3 u_irradiance8;
#endif

const float PI = 3.14159265;

vec2 MapUv(mat3 transform, vec2 uv)
{
    return (transform * vec3(uv, 1.0)).xy;
}

vec3 SrgbToLinear(vec3 c)
{
    return pow(c, vec3(2.2));
}

vec3 LinearToSrgb(vec3 c)
{
    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

// Filmic curve (an approximation of ACES) so that bright highlights roll
// off instead of clipping.
vec3 ToneMap(vec3 c)
{
    return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}

float DistributionGgx(float nDotH, float a)
{
    float a2 = a * a;
    float d = nDotH * nDotH * (a2 - 1.0) + 1.0;
    return a2 / (PI * d * d);
}

float VisibilitySmith(float nDotL, float nDotV, float a)
{
    float a2 = a * a;
    float gv = nDotL * sqrt(nDotV * nDotV * (1.0 - a2) + a2);
    float gl = nDotV * sqrt(nDotL * nDotL * (1.0 - a2) + a2);
    return 0.5 / max(gv + gl, 1e-5);
}

vec3 FresnelSchlick(vec3 f0, float vDotH)
{
    return f0 + (1.0 - f0) * pow(1.0 - vDotH, 5.0);
}

vec3 ShadeLight(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 diffuseColour, vec3 f0, float a)
{
    float nDotL = clamp(dot(n, l), 0.0, 1.0);
    if (nDotL <= 0.0)
        return vec3(0.0);
    vec3 h = normalize(l + v);
    float nDotV = clamp(abs(dot(n, v)), 1e-4, 1.0);
    float nDotH = clamp(dot(n, h), 0.0, 1.0);
    float vDotH = clamp(dot(v, h), 0.0, 1.0);
    vec3 f = FresnelSchlick(f0, vDotH);
    vec3 diffuse = (1.0 - f) * diffuseColour / PI;
    vec3 specular = f * DistributionGgx(nDotH, a) * VisibilitySmith(nDotL, nDotV, a);
    return (diffuse + specular) * radiance * nDotL;
}

// A light of the file: `transform` is its node's model-view matrix (it
// shines down the node's -Z), `shape` its range (0: none), the cosines of
// its inner and outer cone, and its type (0 directional, 1 point, 2 spot).
vec3 Punctual(mat4 transform, vec3 colour, vec4 shape, vec3 n, vec3 v, vec3 diffuseColour, vec3 f0, float a)
{
    vec3 axis = normalize((transform * vec4(0.0, 0.0, -1.0, 0.0)).xyz);
    if (shape.w < 0.5)
        return ShadeLight(n, v, -axis, colour, diffuseColour, f0, a);
    vec3 toLight = (transform * vec4(0.0, 0.0, 0.0, 1.0)).xyz - v_position;
    float d = max(length(toLight), 1e-4);
    vec3 l = toLight / d;
    float attenuation = 1.0 / (d * d);
    if (shape.x > 0.0) {
        float r = d / shape.x;
        float window = clamp(1.0 - r * r * r * r, 0.0, 1.0);
        attenuation *= window * window;
    }
    if (shape.w > 1.5)
        attenuation *= smoothstep(shape.z, max(shape.y, shape.z + 1e-4), dot(-l, axis));
    return ShadeLight(n, v, l, colour * attenuation, diffuseColour, f0, a);
}

#ifdef IMAGE_LIGHTING
// The surroundings (equirectangular, +Y up) in world directions; the
// shading happens in view space.
vec3 WorldDirection(vec3 d)
{
    return normalize((u_viewInverse * vec4(d, 0.0)).xyz);
}

// Level `level` of the stacked specular levels; v kept off the neighbours.
vec3 EnvironmentLevel(vec2 uv, float level)
{
    float v = clamp(uv.y, u_environmentHalfTexel, 1.0 - u_environmentHalfTexel);
    return texture2D(u_environment, vec2(uv.x, (level + v) / u_environmentLevels)).rgb;
}

vec3 EnvironmentRadiance(vec3 r, float roughness)
{
    vec3 d = WorldDirection(r);
    vec2 uv = vec2(atan(d.x, -d.z) / (2.0 * PI) + 0.5, acos(clamp(d.y, -1.0, 1.0)) / PI);
    float level = roughness * (u_environmentLevels - 1.0);
    float lower = floor(level);
    return mix(EnvironmentLevel(uv, lower), EnvironmentLevel(uv, min(lower + 1.0, u_environmentLevels - 1.0)),
               level - lower);
}

// What a white diffuse surface facing n reflects, from nine harmonics.
vec3 EnvironmentIrradiance(vec3 n)
{
    vec3 d = WorldDirection(n);
    return max(u_irradiance0 + u_irradiance1 * d.y + u_irradiance2 * d.z + u_irradiance3 * d.x +
               u_irradiance4 * d.x * d.y + u_irradiance5 * d.y * d.z + u_irradiance6 * (3.0 * d.z * d.z - 1.0) +
               u_irradiance7 * d.x * d.z + u_irradiance8 * (d.x * d.x - d.y * d.y), vec3(0.0));
}

// The split sum's scale and bias of f0, an analytic fit of the GGX lookup.
vec2 EnvironmentBrdf(float roughness, float nDotV)
{
    vec4 r = roughness * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
    float a004 = min(r.x * r.x, exp2(-9.28 * nDotV)) * r.x + r.y;
    return vec2(-1.04, 1.04) * a004 + r.zw;
}
#endif

void main(void)
{
    vec4 base = u_baseColorFactor;
#ifdef HAS_BASECOLOR_MAP
    vec4 texel = texture2D(u_baseColorTexture, MapUv(u_baseColorTransform, BASECOLOR_UV));
    base *= vec4(SrgbToLinear(texel.rgb), texel.a);
#endif
#ifdef HAS_COLOURS
    base *= v_colour;
#endif
    float alpha = base.a;
#ifdef ALPHA_MASK
    if (alpha < u_alphaCutoff)
        discard;
    alpha = 1.0;
#endif
#ifdef ALPHA_OPAQUE
    alpha = 1.0;
#endif
#ifdef UNLIT
    gl_FragColor = vec4(LinearToSrgb(base.rgb), alpha * u_alpha);
#else
    float metallic = u_metallicFactor;
    float roughness = u_roughnessFactor;
#ifdef HAS_METALROUGH_MAP
    vec4 mr = texture2D(u_metallicRoughnessTexture, MapUv(u_metallicRoughnessTransform, METALROUGH_UV));
    roughness *= mr.g;
    metallic *= mr.b;
#endif
    metallic = clamp(metallic, 0.0, 1.0);
    roughness = clamp(roughness, 0.04, 1.0);
    float a = roughness * roughness;

    vec3 v = normalize(-v_position);
#ifdef HAS_NORMALS
    vec3 n = normalize(v_normal);
#else
    vec3 n = v;
#endif
#ifdef DOUBLE_SIDED
    float side = gl_FrontFacing ? 1.0 : -1.0;
#else
    float side = 1.0;
#endif
    n *= side;
#ifdef HAS_NORMAL_MAP
    vec3 t = normalize(v_tangent.xyz - n * dot(n, v_tangent.xyz));
    vec3 b = cross(n, t) * v_tangent.w * side;
    vec3 mapped = texture2D(u_normalTexture, MapUv(u_normalTransform, NORMAL_UV)).xyz * 2.0 - 1.0;
    mapped.xy *= u_normalScale;
    n = normalize(mat3(t, b, n) * mapped);
#endif

    vec3 diffuseColour = base.rgb * (1.0 - metallic);
    vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
    vec3 colour = vec3(0.0);
#ifdef PUNCTUAL_LIGHTS
    PUNCTUAL_LIGHTS
    vec3 ambientLevel = vec3(0.0);
#else
    colour += ShadeLight(n, v, normalize(vec3(0.35, 0.6, 0.72)), vec3(2.8), diffuseColour, f0, a);
    colour += ShadeLight(n, v, normalize(vec3(-0.7, 0.1, 0.45)), vec3(0.9), diffuseColour, f0, a);
    vec3 ambientLevel = vec3(0.3);
#endif
    float nDotV = clamp(abs(dot(n, v)), 0.0, 1.0);
#ifdef IMAGE_LIGHTING
    vec2 brdf = EnvironmentBrdf(roughness, nDotV);
    vec3 ambient = EnvironmentIrradiance(n) * diffuseColour +
                   EnvironmentRadiance(reflect(-v, n), roughness) * (f0 * brdf.x + brdf.y);
#else
    vec3 ambientSpecular = f0 + (max(vec3(1.0 - roughness), f0) - f0) * pow(1.0 - nDotV, 5.0);
    vec3 ambient = ambientLevel * (diffuseColour + ambientSpecular * (1.0 - 0.7 * roughness));
#endif
#ifdef HAS_OCCLUSION_MAP
    float occlusion = texture2D(u_occlusionTexture, MapUv(u_occlusionTransform, OCCLUSION_UV)).r;
    ambient *= 1.0 + u_occlusionStrength * (occlusion - 1.0);
#endif
    colour += ambient;
    vec3 emissive = u_emissiveFactor;
#ifdef HAS_EMISSIVE_MAP
    emissive *= SrgbToLinear(texture2D(u_emissiveTexture, MapUv(u_emissiveTransform, EMISSIVE_UV)).rgb);
#endif
    colour += emissive;
    gl_FragColor = vec4(LinearToSrgb(ToneMap(colour)), alpha * u_alpha);
#endif
}
)";

} // namespace gltf2
