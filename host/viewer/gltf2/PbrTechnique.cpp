/*
 * Builds the technique, program and shader pair for one set of mesh and material features.
 * EnsurePbrTechnique turns the features into an id, returns early when the model already holds it,
 * and otherwise puts a block of defines ahead of the shared shader texts and fills in the
 * technique. Defines, FillTechnique and PbrFeatures::Key read the same features under matching
 * conditions: an input declared in GLSL needs its parameter, and a feature that changes either
 * must show in the key, or two variants would share one technique.
 */
#include "PbrTechnique.h"

#include "MaterialExtensions.h"
#include "PbrShaders.h"

namespace gltf2 {

namespace {

// OpenGL's own enum values, since glTF 1.0 gives parameter types and render states as numbers.
constexpr int kFloat = 5126, kVec2 = 35664, kVec3 = 35665, kVec4 = 35666, kMat3 = 35675, kMat4 = 35676;
constexpr int kSampler2D = 35678;
constexpr int kDepthTest = 2929, kCullFace = 2884;

// The names tied to one texture slot. `define` switches the map on, and `uvDefine` becomes a macro
// standing for the varying that holds the slot's texture coordinates.
struct SlotNames {
    const char* sampler;
    const char* transform;
    const char* define;
    const char* uvDefine;
    const char* key; // in the technique's id
};

// Indexed by TextureSlot, so the rows must keep the enum's order. A slot added there without a row
// here still compiles and leaves null pointers. The keys must differ from one another, as they
// tell variants apart.
const SlotNames kSlots[kTextureSlots] = {
    {"u_baseColorTexture", "u_baseColorTransform", "HAS_BASECOLOR_MAP", "BASECOLOR_UV", "b"},
    {"u_metallicRoughnessTexture", "u_metallicRoughnessTransform", "HAS_METALROUGH_MAP", "METALROUGH_UV", "m"},
    {"u_normalTexture", "u_normalTransform", "HAS_NORMAL_MAP", "NORMAL_UV", "n"},
    {"u_occlusionTexture", "u_occlusionTransform", "HAS_OCCLUSION_MAP", "OCCLUSION_UV", "o"},
    {"u_emissiveTexture", "u_emissiveTransform", "HAS_EMISSIVE_MAP", "EMISSIVE_UV", "e"},
    {"u_clearcoatTexture", "u_clearcoatTransform", "HAS_CLEARCOAT_MAP", "CLEARCOAT_UV", "cc"},
    {"u_clearcoatRoughnessTexture", "u_clearcoatRoughnessTransform", "HAS_CLEARCOAT_ROUGHNESS_MAP",
     "CLEARCOAT_ROUGHNESS_UV", "ccr"},
    {"u_clearcoatNormalTexture", "u_clearcoatNormalTransform", "HAS_CLEARCOAT_NORMAL_MAP", "CLEARCOAT_NORMAL_UV",
     "ccn"},
    {"u_sheenColorTexture", "u_sheenColorTransform", "HAS_SHEEN_COLOR_MAP", "SHEEN_COLOR_UV", "sh"},
    {"u_sheenRoughnessTexture", "u_sheenRoughnessTransform", "HAS_SHEEN_ROUGHNESS_MAP", "SHEEN_ROUGHNESS_UV", "shr"},
    {"u_specularTexture", "u_specularTransform", "HAS_SPECULAR_MAP", "SPECULAR_UV", "sp"},
    {"u_specularColorTexture", "u_specularColorTransform", "HAS_SPECULAR_COLOR_MAP", "SPECULAR_COLOR_UV", "spc"},
    {"u_transmissionTexture", "u_transmissionTransform", "HAS_TRANSMISSION_MAP", "TRANSMISSION_UV", "tr"},
    {"u_thicknessTexture", "u_thicknessTransform", "HAS_THICKNESS_MAP", "THICKNESS_UV", "th"},
};

const char* AlphaName(AlphaMode mode)
{
    switch (mode) {
    case AlphaMode::Mask: return "mask";
    case AlphaMode::Blend: return "blend";
    default: return "opaque";
    }
}

// The same block goes ahead of both shader texts, so the two stages agree on the variant. A define
// ends at its newline, so a macro holding several statements must stay on one line.
std::string Defines(const PbrFeatures& f)
{
    std::string out;
    auto define = [&out](const std::string& name) { out += "#define " + name + "\n"; };
    if (f.normals) define("HAS_NORMALS");
    if (f.tangents) define("HAS_TANGENTS");
    if (f.colours) define("HAS_COLOURS");
    // Sets 0 and 1 make UV_VARYINGS expand to "varying vec2 v_texcoord0; varying vec2
    // v_texcoord1;". The leading space of the pieces also parts the macro's name from its body.
    if (!f.uvSets.empty()) {
        std::string attributes, varyings, copies;
        for (int set : f.uvSets) {
            const std::string n = std::to_string(set);
            attributes += " attribute vec2 a_texcoord" + n + ";";
            varyings += " varying vec2 v_texcoord" + n + ";";
            copies += " v_texcoord" + n + " = a_texcoord" + n + ";";
        }
        define("UV_SETS");
        define("UV_ATTRIBUTES" + attributes);
        define("UV_VARYINGS" + varyings);
        define("UV_COPIES" + copies);
    }
    for (int s = 0; s < kTextureSlots; ++s)
        if (f.textureUv[s] >= 0) {
            define(kSlots[s].define);
            // A normal map on set 1 gives "#define NORMAL_UV v_texcoord1". That varying is
            // declared above just for members of uvSets, so a slot's set must be in uvSets too.
            define(std::string(kSlots[s].uvDefine) + " v_texcoord" + std::to_string(f.textureUv[s]));
        }
    for (int m = 0; m < kMaterialModels; ++m)
        if (f.models[size_t(m)])
            define(ModelInfo(MaterialModel(m)).define);
    define(f.alpha == AlphaMode::Mask ? "ALPHA_MASK" : f.alpha == AlphaMode::Blend ? "ALPHA_BLEND" : "ALPHA_OPAQUE");
    if (f.doubleSided) define("DOUBLE_SIDED");
    if (f.unlit) define("UNLIT");
    if (f.jointCount > 0) define("JOINT_COUNT " + std::to_string(f.jointCount));
    // FillTechnique and Key test the same condition, so the GLSL, the parameters and the id agree
    // that an unlit variant has no lights.
    if (!f.lights.empty() && !f.unlit) {
        // Declared ahead of the text's precision statement: with their own.
        std::string calls;
        for (size_t k = 0; k < f.lights.size(); ++k) {
            const std::string light = "u_light" + std::to_string(k);
            // FillTechnique builds these names again from the same index, so a change of spelling
            // must be made in both places.
            out += "uniform highp mat4 " + light + "Transform;\nuniform highp vec3 " + light +
                   "Colour;\nuniform highp vec4 " + light + "Shape;\n";
            calls += " colour += Punctual(" + light + "Transform, " + light + "Colour, " + light +
                     "Shape, n, v, diffuseColour, f0, a);";
        }
        // The loop over lights is unrolled: two lights give one Punctual call for u_light0 and one
        // for u_light1. The names colour, n, v, diffuseColour, f0 and a must be in scope wherever
        // the macro is expanded.
        define("PUNCTUAL_LIGHTS" + calls);
    }
    return out;
}

gltf::TechniqueParameter Parameter(const std::string& name, int type, const std::string& semantic = "")
{
    gltf::TechniqueParameter p;
    p.name = name;
    p.type = type;
    p.semantic = semantic;
    return p;
}

// Doubles as a mark: LitPbrFragmentShader compares a shader's source with it to tell these shaders
// from others.
constexpr const char* kShaderSource = "the viewer's metallic-roughness shader";

// The parameter takes the GLSL name as its own, so the attribute entry maps the name to itself.
void AddAttribute(gltf::Technique& t, const std::string& glslName, int type, const std::string& semantic)
{
    t.parameters.push_back(Parameter(glslName, type, semantic));
    t.attributes.emplace_back(glslName, glslName);
}

const gltf::Json kIdentity3 = gltf::Json::array({1, 0, 0, 0, 1, 0, 0, 0, 1});

// Adds the parameters that feed the GLSL inputs, then the render states. Values set here are
// defaults, which in glTF 1.0 a material's own values override.
void FillTechnique(gltf::Technique& t, const PbrFeatures& f)
{
    AddAttribute(t, "a_position", kVec3, "POSITION");
    if (f.normals) AddAttribute(t, "a_normal", kVec3, "NORMAL");
    auto addUv = [&t](int set) {
        const std::string n = std::to_string(set);
        AddAttribute(t, "a_texcoord" + n, kVec2, "TEXCOORD_" + n);
    };
    // The order is a priority, as later attributes are the first to go short. With every stream
    // and sets 0, 1 and 2 the list runs position, normal, set 0, tangent, set 1, colour, joint,
    // weight, set 2.
    if (f.uvSets.count(0)) addUv(0);
    if (f.tangents) AddAttribute(t, "a_tangent", kVec4, "TANGENT");
    if (f.uvSets.count(1)) addUv(1);
    if (f.colours) AddAttribute(t, "a_colour", kVec4, "COLOR_0");
    if (f.jointCount > 0) {
        AddAttribute(t, "a_joint", kVec4, "JOINT");
        AddAttribute(t, "a_weight", kVec4, "WEIGHT");
        gltf::TechniqueParameter joints = Parameter("u_jointMatrix", kMat4, "JOINTMATRIX");
        // Comes from the same field as the JOINT_COUNT define, so the array length matches the
        // GLSL constant.
        joints.count = int(f.jointCount);
        t.parameters.push_back(joints);
        t.uniforms.emplace_back("u_jointMatrix", "u_jointMatrix");
    }
    // Sets beyond 1 last: the attribute sets of the engine run out first for them.
    for (int set : f.uvSets)
        if (set > 1)
            addUv(set);

    // These carry a semantic instead of a value: the engine works them out for the node being
    // drawn.
    for (const auto& [name, type, semantic] : {std::make_tuple("u_modelViewMatrix", kMat4, "MODELVIEW"),
                                               std::make_tuple("u_projectionMatrix", kMat4, "PROJECTION"),
                                               std::make_tuple("u_normalMatrix", kMat3, "MODELVIEWINVERSETRANSPOSE")}) {
        t.parameters.push_back(Parameter(name, type, semantic));
        t.uniforms.emplace_back(name, name);
    }
    AddUniform(t, "u_baseColorFactor", kVec4, gltf::Json::array({1, 1, 1, 1}));
    AddUniform(t, "u_metallicFactor", kFloat, 1.0);
    AddUniform(t, "u_roughnessFactor", kFloat, 1.0);
    AddUniform(t, "u_emissiveFactor", kVec3, gltf::Json::array({0, 0, 0}));
    AddUniform(t, "u_alphaCutoff", kFloat, 0.5);
    AddUniform(t, "u_alpha", kFloat, 1.0);
    for (int s = 0; s < kTextureSlots; ++s) {
        if (f.textureUv[s] < 0)
            continue;
        // Null leaves the sampler without a default value. The identity matrix beside it keeps
        // texture coordinates unchanged unless a material sets a transform.
        AddUniform(t, kSlots[s].sampler, kSampler2D, nullptr);
        AddUniform(t, kSlots[s].transform, kMat3, kIdentity3);
    }
    for (size_t k = 0; k < f.lights.size() && !f.unlit; ++k) {
        const PunctualLight& light = f.lights[k];
        const std::string name = "u_light" + std::to_string(k);
        // In glTF 1.0 a MODELVIEW parameter that names a node takes that node's matrix, not the
        // drawn one's, so the light's placement arrives in view space and follows its node.
        gltf::TechniqueParameter transform = Parameter(name + "Transform", kMat4, "MODELVIEW");
        transform.node = light.node;
        t.parameters.push_back(transform);
        t.uniforms.emplace_back(transform.name, transform.name);
        AddUniform(t, name + "Colour", kVec3, gltf::Json::array({light.colour[0], light.colour[1], light.colour[2]}));
        // The type travels as a number in the fourth component, so a point light's Shape is
        // (range, innerCos, outerCos, 1).
        const double type = light.type == PunctualLight::Type::Spot ? 2 : light.type == PunctualLight::Type::Point ? 1 : 0;
        AddUniform(t, name + "Shape", kVec4, gltf::Json::array({light.range, light.innerCos, light.outerCos, type}));
    }
    for (int m = 0; m < kMaterialModels; ++m)
        if (f.models[size_t(m)])
            for (const ModelUniform& uniform : ModelInfo(MaterialModel(m)).uniforms)
                AddUniform(t, uniform.glslName, uniform.type, uniform.fallback);
    if (f.textureUv[kNormal] >= 0)
        AddUniform(t, "u_normalScale", kFloat, 1.0);
    if (f.textureUv[kOcclusion] >= 0)
        AddUniform(t, "u_occlusionStrength", kFloat, 1.0);

    t.states.enable = {kDepthTest};
    // A double-sided surface must show its back faces, which culling would drop.
    if (!f.doubleSided)
        t.states.enable.push_back(kCullFace);
    // Blended surfaces do not hide what lies behind them.
    t.states.depthMask = f.alpha != AlphaMode::Blend;
    if (f.alpha == AlphaMode::Blend)
        t.states.BlendBySourceAlpha();
}

} // namespace

// Opaque geometry with normals and a base colour texture on set 0 gives "pbr-opaque-n-uv0-b0". The
// digit after a slot's key keeps a normal map ("-n0") apart from the normals stream ("-n").
std::string PbrFeatures::Key() const
{
    std::string key = "pbr";
    if (unlit) key += "-unlit";
    key += std::string("-") + AlphaName(alpha);
    if (doubleSided) key += "-double";
    if (normals) key += "-n";
    if (tangents) key += "-t";
    if (colours) key += "-c";
    // The set iterates in ascending order, so the order of insertion does not affect the key.
    for (int set : uvSets)
        key += "-uv" + std::to_string(set);
    if (jointCount > 0) key += "-joints" + std::to_string(jointCount);
    // The count is enough while all techniques of a model share one list of lights; lists of equal
    // length but different content would get the same key.
    if (!lights.empty() && !unlit) key += "-lights" + std::to_string(lights.size());
    for (int m = 0; m < kMaterialModels; ++m)
        if (models[size_t(m)])
            key += std::string("-") + ModelInfo(MaterialModel(m)).key;
    for (int s = 0; s < kTextureSlots; ++s)
        if (textureUv[s] >= 0)
            key += std::string("-") + kSlots[s].key + std::to_string(textureUv[s]);
    return key;
}

void AddUniform(gltf::Technique& t, const std::string& glslName, int type, const gltf::Json& value,
                const std::string& semantic)
{
    gltf::TechniqueParameter p = Parameter(glslName, type, semantic);
    if (!value.is_null())
        p.value = value;
    t.parameters.push_back(p);
    t.uniforms.emplace_back(glslName, glslName);
}

// Follows technique to program to fragment shader, and gives null when either lookup fails. The
// pointer leads into the model's shaders, so it should not be kept across adding another.
gltf::Shader* LitPbrFragmentShader(gltf::Model& model, const gltf::Technique& technique)
{
    const gltf::Program* program = model.programs.Find(technique.program);
    gltf::Shader* fragment = program ? model.shaders.Find(program->fragmentShader) : nullptr;
    // The newline in the search makes it match the whole line that Defines writes for unlit
    // variants.
    if (!fragment || fragment->source != kShaderSource || fragment->text.find("#define UNLIT\n") != std::string::npos)
        return nullptr;
    return fragment;
}

// The slot must be a real one: kTextureSlots itself lies past the table's end.
const char* SamplerUniform(TextureSlot slot)
{
    return kSlots[slot].sampler;
}

const char* TransformUniform(TextureSlot slot)
{
    return kSlots[slot].transform;
}

std::string EnsurePbrTechnique(ModelWriter& writer, const PbrFeatures& features)
{
    gltf::Model& model = writer.Model();
    const std::string id = features.Key();
    // Primitives with equal features share the technique made for the first of them.
    if (model.techniques.Contains(id))
        return id;
    const std::string defines = Defines(features);
    gltf::Shader& vertex = model.shaders.Add(id + "/vertex");
    vertex.type = gltf::gl::VERTEX_SHADER;
    vertex.source = kShaderSource;
    vertex.text = defines + kPbrVertex;
    gltf::Shader& fragment = model.shaders.Add(id + "/fragment");
    fragment.type = gltf::gl::FRAGMENT_SHADER;
    fragment.source = kShaderSource; // not vertex.source: adding the fragment shader may move the vertex one
    fragment.text = defines + kPbrFragment;
    gltf::Program& program = model.programs.Add(id);
    program.vertexShader = id + "/vertex";
    program.fragmentShader = id + "/fragment";
    gltf::Technique& technique = model.techniques.Add(id);
    technique.program = id;
    FillTechnique(technique, features);
    // The program's attribute list is copied from the technique, so this has to come after
    // FillTechnique.
    for (const auto& attribute : technique.attributes)
        model.programs.Find(id)->attributes.push_back(attribute.first);
    return id;
}

} // namespace gltf2
