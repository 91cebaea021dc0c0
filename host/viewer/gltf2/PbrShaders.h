// The GLSL of the viewer's metallic-roughness technique, in WebGL's GLSL ES
// 1.00 as glTF 1.0 techniques carry it. One text serves every material: the
// defines put in front of it (PbrTechnique.cpp) choose the vertex streams,
// textures, alpha mode and lighting of each variant. The texture coordinate
// sets a variant reads (any of the primitive's TEXCOORD_n) are declared and
// passed on by the UV_ATTRIBUTES, UV_VARYINGS and UV_COPIES lists.
#pragma once

namespace gltf2 {

// Holds the vertex and fragment templates, which compile only behind their defines: UV_ATTRIBUTES,
// PUNCTUAL_LIGHTS and names such as NORMAL_UV are macros standing in for code. The vertex stage
// skins, then moves everything to view space, where the eye is the origin; hence v =
// normalize(-v_position). The fragment stage settles colour and reflectance, sums ShadeLight over
// the lights, then adds ambient and emission. Either normal map needs HAS_TANGENTS, which declares
// tangentFrame. Occlusion dims only ambient light, before sheen and coat are layered on. Roughness
// is kept at 0.04 or more, so the GGX highlight stays finite.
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
#ifdef SPECULAR_GLOSSINESS
uniform vec3 u_sgSpecularFactor;
uniform float u_glossinessFactor;
#endif
#ifdef MATERIAL_IOR
uniform float u_ior;
#endif
#ifdef SPECULAR_LAYER
uniform float u_specularFactor;
uniform vec3 u_specularColorFactor;
#endif
#ifdef CLEARCOAT
uniform float u_clearcoatFactor;
uniform float u_clearcoatRoughnessFactor;
uniform float u_clearcoatNormalScale;
#endif
#ifdef SHEEN
uniform vec3 u_sheenColorFactor;
uniform float u_sheenRoughnessFactor;
#endif
#ifdef TRANSMISSION
uniform float u_transmissionFactor;
#endif
#ifdef VOLUME
uniform float u_thicknessFactor;
uniform float u_attenuationDistance;
uniform vec3 u_attenuationColor;
#endif
#ifdef HAS_CLEARCOAT_MAP
uniform sampler2D u_clearcoatTexture;
uniform mat3 u_clearcoatTransform;
#endif
#ifdef HAS_CLEARCOAT_ROUGHNESS_MAP
uniform sampler2D u_clearcoatRoughnessTexture;
uniform mat3 u_clearcoatRoughnessTransform;
#endif
#ifdef HAS_CLEARCOAT_NORMAL_MAP
uniform sampler2D u_clearcoatNormalTexture;
uniform mat3 u_clearcoatNormalTransform;
#endif
#ifdef HAS_SHEEN_COLOR_MAP
uniform sampler2D u_sheenColorTexture;
uniform mat3 u_sheenColorTransform;
#endif
#ifdef HAS_SHEEN_ROUGHNESS_MAP
uniform sampler2D u_sheenRoughnessTexture;
uniform mat3 u_sheenRoughnessTransform;
#endif
#ifdef HAS_SPECULAR_MAP
uniform sampler2D u_specularTexture;
uniform mat3 u_specularTransform;
#endif
#ifdef HAS_SPECULAR_COLOR_MAP
uniform sampler2D u_specularColorTexture;
uniform mat3 u_specularColorTransform;
#endif
#ifdef HAS_TRANSMISSION_MAP
uniform sampler2D u_transmissionTexture;
uniform mat3 u_transmissionTransform;
#endif
#ifdef HAS_THICKNESS_MAP
uniform sampler2D u_thicknessTexture;
uniform mat3 u_thicknessTransform;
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

vec3 FresnelSchlick(vec3 f0, vec3 f90, float vDotH)
{
    return f0 + (f90 - f0) * pow(1.0 - vDotH, 5.0);
}

// What the layers over the base need, set by main before any light: the
// reflectance at grazing angles (KHR_materials_specular), the clear coat's
// strength, roughness and normal, the sheen's colour and roughness.
vec3 g_f90;
#ifdef CLEARCOAT
float g_clearcoat;
float g_clearcoatA;
vec3 g_clearcoatNormal;
#endif
#ifdef SHEEN
vec3 g_sheenColour;
float g_sheenA;
float g_sheenScaling;

// The "Charlie" distribution and Neubelt's visibility of cloth.
float SheenDistribution(float nDotH, float a)
{
    float inverse = 1.0 / max(a, 0.07);
    float sin2 = max(1.0 - nDotH * nDotH, 0.0078125);
    return (2.0 + inverse) * pow(sin2, inverse * 0.5) / (2.0 * PI);
}

float SheenVisibility(float nDotL, float nDotV)
{
    return clamp(1.0 / (4.0 * (nDotL + nDotV - nDotL * nDotV)), 0.0, 1.0);
}
#endif

vec3 ShadeLight(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 diffuseColour, vec3 f0, float a)
{
    vec3 h = normalize(l + v);
    float vDotH = clamp(dot(v, h), 0.0, 1.0);
    float nDotL = clamp(dot(n, l), 0.0, 1.0);
    vec3 colour = vec3(0.0);
    if (nDotL > 0.0) {
        float nDotV = clamp(abs(dot(n, v)), 1e-4, 1.0);
        float nDotH = clamp(dot(n, h), 0.0, 1.0);
        vec3 f = FresnelSchlick(f0, g_f90, vDotH);
        vec3 diffuse = (1.0 - f) * diffuseColour / PI;
        vec3 specular = f * DistributionGgx(nDotH, a) * VisibilitySmith(nDotL, nDotV, a);
        colour = (diffuse + specular) * radiance * nDotL;
#ifdef SHEEN
        colour = colour * g_sheenScaling +
                 g_sheenColour * SheenDistribution(nDotH, g_sheenA) * SheenVisibility(nDotL, nDotV) * radiance * nDotL;
#endif
    }
#ifdef CLEARCOAT
    float cDotL = clamp(dot(g_clearcoatNormal, l), 0.0, 1.0);
    float cDotV = clamp(abs(dot(g_clearcoatNormal, v)), 1e-4, 1.0);
    float cDotH = clamp(dot(g_clearcoatNormal, h), 0.0, 1.0);
    float coatFresnel = FresnelSchlick(vec3(0.04), vec3(1.0), vDotH).x * g_clearcoat;
    vec3 coat = vec3(DistributionGgx(cDotH, g_clearcoatA) * VisibilitySmith(cDotL, cDotV, g_clearcoatA) * cDotL);
    colour = colour * (1.0 - coatFresnel) + coatFresnel * coat * radiance;
#endif
    return colour;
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
#ifdef SPECULAR_GLOSSINESS
    vec3 specularColour = u_sgSpecularFactor;
    float glossiness = u_glossinessFactor;
#ifdef HAS_METALROUGH_MAP
    vec4 sg = texture2D(u_metallicRoughnessTexture, MapUv(u_metallicRoughnessTransform, METALROUGH_UV));
    specularColour *= SrgbToLinear(sg.rgb);
    glossiness *= sg.a;
#endif
    roughness = 1.0 - glossiness;
    metallic = 0.0;
#else
#ifdef HAS_METALROUGH_MAP
    vec4 mr = texture2D(u_metallicRoughnessTexture, MapUv(u_metallicRoughnessTransform, METALROUGH_UV));
    roughness *= mr.g;
    metallic *= mr.b;
#endif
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
    vec3 geometricNormal = n;
#ifdef HAS_TANGENTS
    vec3 t = normalize(v_tangent.xyz - n * dot(n, v_tangent.xyz));
    vec3 b = cross(n, t) * v_tangent.w * side;
    mat3 tangentFrame = mat3(t, b, n);
#endif
#ifdef HAS_NORMAL_MAP
    vec3 mapped = texture2D(u_normalTexture, MapUv(u_normalTransform, NORMAL_UV)).xyz * 2.0 - 1.0;
    mapped.xy *= u_normalScale;
    n = normalize(tangentFrame * mapped);
#endif
    float nDotV = clamp(abs(dot(n, v)), 0.0, 1.0);

    // Dielectric reflectance from the index of refraction (0.04 at 1.5),
    // scaled and tinted by KHR_materials_specular.
#ifdef MATERIAL_IOR
    float ior = u_ior;
#else
    float ior = 1.5;
#endif
    float reflectance = (ior - 1.0) / (ior + 1.0); // squared, not pow(): GLSL leaves pow of a negative undefined
    vec3 dielectricF0 = vec3(reflectance * reflectance);
    vec3 dielectricF90 = vec3(1.0);
#ifdef SPECULAR_LAYER
    float specularWeight = u_specularFactor;
#ifdef HAS_SPECULAR_MAP
    specularWeight *= texture2D(u_specularTexture, MapUv(u_specularTransform, SPECULAR_UV)).a;
#endif
    vec3 specularTint = u_specularColorFactor;
#ifdef HAS_SPECULAR_COLOR_MAP
    specularTint *= SrgbToLinear(texture2D(u_specularColorTexture, MapUv(u_specularColorTransform, SPECULAR_COLOR_UV)).rgb);
#endif
    dielectricF0 = min(dielectricF0 * specularTint, vec3(1.0)) * specularWeight;
    dielectricF90 = vec3(specularWeight);
#endif
    vec3 diffuseColour = base.rgb * (1.0 - metallic);
    vec3 f0 = mix(dielectricF0, base.rgb, metallic);
    g_f90 = mix(dielectricF90, vec3(1.0), metallic);
#ifdef SPECULAR_GLOSSINESS
    f0 = specularColour;
    diffuseColour = base.rgb * (1.0 - max(max(f0.r, f0.g), f0.b));
#endif
#ifdef TRANSMISSION
    float transmission = u_transmissionFactor;
#ifdef HAS_TRANSMISSION_MAP
    transmission *= texture2D(u_transmissionTexture, MapUv(u_transmissionTransform, TRANSMISSION_UV)).r;
#endif
    vec3 transmittedColour = diffuseColour * transmission;
    diffuseColour *= 1.0 - transmission;
#endif
#ifdef CLEARCOAT
    g_clearcoat = u_clearcoatFactor;
#ifdef HAS_CLEARCOAT_MAP
    g_clearcoat *= texture2D(u_clearcoatTexture, MapUv(u_clearcoatTransform, CLEARCOAT_UV)).r;
#endif
    float clearcoatRoughness = u_clearcoatRoughnessFactor;
#ifdef HAS_CLEARCOAT_ROUGHNESS_MAP
    clearcoatRoughness *=
        texture2D(u_clearcoatRoughnessTexture, MapUv(u_clearcoatRoughnessTransform, CLEARCOAT_ROUGHNESS_UV)).g;
#endif
    clearcoatRoughness = clamp(clearcoatRoughness, 0.04, 1.0);
    g_clearcoatA = clearcoatRoughness * clearcoatRoughness;
    g_clearcoatNormal = geometricNormal;
#ifdef HAS_CLEARCOAT_NORMAL_MAP
    vec3 coatMapped =
        texture2D(u_clearcoatNormalTexture, MapUv(u_clearcoatNormalTransform, CLEARCOAT_NORMAL_UV)).xyz * 2.0 - 1.0;
    coatMapped.xy *= u_clearcoatNormalScale;
    g_clearcoatNormal = normalize(tangentFrame * coatMapped);
#endif
#endif
#ifdef SHEEN
    g_sheenColour = u_sheenColorFactor;
#ifdef HAS_SHEEN_COLOR_MAP
    g_sheenColour *= SrgbToLinear(texture2D(u_sheenColorTexture, MapUv(u_sheenColorTransform, SHEEN_COLOR_UV)).rgb);
#endif
    float sheenRoughness = u_sheenRoughnessFactor;
#ifdef HAS_SHEEN_ROUGHNESS_MAP
    sheenRoughness *= texture2D(u_sheenRoughnessTexture, MapUv(u_sheenRoughnessTransform, SHEEN_ROUGHNESS_UV)).a;
#endif
    sheenRoughness = clamp(sheenRoughness, 0.07, 1.0);
    g_sheenA = sheenRoughness * sheenRoughness;
    // An approximation of the sheen's directional albedo: what it takes
    // from the light below it.
    float sheenAlbedo = clamp(mix(0.05, 0.35, sheenRoughness) + 0.25 * pow(1.0 - nDotV, 4.0), 0.0, 1.0);
    g_sheenScaling = 1.0 - max(max(g_sheenColour.r, g_sheenColour.g), g_sheenColour.b) * sheenAlbedo;
#endif

    vec3 colour = vec3(0.0);
#ifdef PUNCTUAL_LIGHTS
    PUNCTUAL_LIGHTS
    vec3 ambientLevel = vec3(0.0);
#else
    colour += ShadeLight(n, v, normalize(vec3(0.35, 0.6, 0.72)), vec3(2.8), diffuseColour, f0, a);
    colour += ShadeLight(n, v, normalize(vec3(-0.7, 0.1, 0.45)), vec3(0.9), diffuseColour, f0, a);
    vec3 ambientLevel = vec3(0.3);
#endif
#ifdef IMAGE_LIGHTING
    vec2 brdf = EnvironmentBrdf(roughness, nDotV);
    vec3 ambientDiffuse = EnvironmentIrradiance(n) * diffuseColour;
    vec3 ambientSpecular = EnvironmentRadiance(reflect(-v, n), roughness) * (f0 * brdf.x + g_f90 * brdf.y);
#else
    vec3 ambientFresnel = f0 + (max(vec3(1.0 - roughness) * g_f90, f0) - f0) * pow(1.0 - nDotV, 5.0);
    vec3 ambientDiffuse = ambientLevel * diffuseColour;
    vec3 ambientSpecular = ambientLevel * ambientFresnel * (1.0 - 0.7 * roughness);
#endif
#ifdef TRANSMISSION
    // What lies behind, seen straight through (the scene is not refracted),
    // blurred by the roughness and dimmed by the volume it crosses.
    vec3 attenuation = vec3(1.0);
#ifdef VOLUME
    float thickness = u_thicknessFactor;
#ifdef HAS_THICKNESS_MAP
    thickness *= texture2D(u_thicknessTexture, MapUv(u_thicknessTransform, THICKNESS_UV)).g;
#endif
    if (u_attenuationDistance > 0.0)
        attenuation = pow(max(u_attenuationColor, vec3(1e-4)), vec3(thickness / u_attenuationDistance));
#endif
    float transmissionRoughness = roughness * clamp(ior * 2.0 - 2.0, 0.0, 1.0);
#ifdef IMAGE_LIGHTING
    vec3 behind = EnvironmentRadiance(-v, transmissionRoughness);
#else
    vec3 behind = ambientLevel;
#endif
    vec3 passing = 1.0 - (f0 + (g_f90 - f0) * pow(1.0 - nDotV, 5.0));
    ambientDiffuse += behind * transmittedColour * attenuation * passing;
#endif
    vec3 ambient = ambientDiffuse + ambientSpecular;
#ifdef HAS_OCCLUSION_MAP
    float occlusion = texture2D(u_occlusionTexture, MapUv(u_occlusionTransform, OCCLUSION_UV)).r;
    ambient *= 1.0 + u_occlusionStrength * (occlusion - 1.0);
#endif
#ifdef SHEEN
#ifdef IMAGE_LIGHTING
    vec3 sheenLight = EnvironmentIrradiance(n);
#else
    vec3 sheenLight = ambientLevel;
#endif
    ambient = ambient * g_sheenScaling + g_sheenColour * sheenLight * sheenAlbedo;
#endif
#ifdef CLEARCOAT
    float coatDotV = clamp(abs(dot(g_clearcoatNormal, v)), 0.0, 1.0);
    float coatFresnel = 0.04 + 0.96 * pow(1.0 - coatDotV, 5.0);
#ifdef IMAGE_LIGHTING
    vec2 coatBrdf = EnvironmentBrdf(clearcoatRoughness, coatDotV);
    vec3 coatAmbient = EnvironmentRadiance(reflect(-v, g_clearcoatNormal), clearcoatRoughness) *
                       (0.04 * coatBrdf.x + coatBrdf.y);
#else
    vec3 coatAmbient = ambientLevel * coatFresnel * (1.0 - 0.7 * clearcoatRoughness);
#endif
    ambient = ambient * (1.0 - g_clearcoat * coatFresnel) + g_clearcoat * coatAmbient;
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
