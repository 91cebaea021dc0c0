/*
 * Builds a complete technique from a Lighting description and a list of lights: parameters,
 * attributes, uniforms, render states, a program and two shader texts. GenerateTechnique drives
 * it, passing one TechniqueWriter through the geometry, material and light steps, then asks
 * LightingShaders for the GLSL made from the same description and lights. The names declared here
 * and those in the GLSL have to agree, so a change to one side needs the same change on the other.
 * Lighting::Key sums up the description, so that callers can share a technique between materials.
 */
#include "CommonLighting.h"

#include "LightingShaders.h"

#include <cmath>

namespace techniques {

namespace {

using Type = SceneLight::Type;

// OpenGL's own enum values, the form in which a technique states parameter types and render
// states.
constexpr int kFloat = 5126, kVec2 = 35664, kVec3 = 35665, kVec4 = 35666, kMat3 = 35675, kMat4 = 35676,
              kSampler2D = 35678;
constexpr int kBlend = 3042, kCullFace = 2884, kDepthTest = 2929;
constexpr int kOne = 1, kOneMinusSourceAlpha = 771;

// With a semantic, the value comes from the mesh or the scene's matrices; without one, from the
// material or from the default that Valued sets.
gltf::TechniqueParameter Parameter(const std::string& name, int type, const std::string& semantic = "")
{
    gltf::TechniqueParameter p;
    p.name = name;
    p.type = type;
    p.semantic = semantic;
    return p;
}

gltf::TechniqueParameter Valued(const std::string& name, int type, gltf::Json value)
{
    gltf::TechniqueParameter p = Parameter(name, type);
    p.value = std::move(value);
    return p;
}

bool AnyTexture(const Lighting& lighting)
{
    for (bool textured : lighting.textured)
        if (textured)
            return true;
    return false;
}

// Keeps the two halves of a declaration together: the GLSL name mapped to a parameter name, and
// the parameter itself.
class TechniqueWriter {
public:
    explicit TechniqueWriter(gltf::Technique& technique) : m_technique(technique) {}

    void Attribute(const std::string& glsl, gltf::TechniqueParameter parameter)
    {
        // The name is copied before the parameter is moved from on the next line; the other order
        // would record an emptied name.
        m_technique.attributes.emplace_back(glsl, parameter.name);
        m_technique.parameters.push_back(std::move(parameter));
    }

    void Uniform(const std::string& glsl, gltf::TechniqueParameter parameter)
    {
        m_technique.uniforms.emplace_back(glsl, parameter.name);
        m_technique.parameters.push_back(std::move(parameter));
    }

private:
    gltf::Technique& m_technique;
};

void AddGeometry(const Lighting& lighting, TechniqueWriter& out)
{
    // Constant shading does no light calculation, so it asks for neither normals nor a normal
    // matrix, and meshes without normals can use it.
    const bool lit = lighting.shading != Shading::Constant;
    out.Attribute("a_position", Parameter("position", kVec3, "POSITION"));
    if (lit)
        out.Attribute("a_normal", Parameter("normal", kVec3, "NORMAL"));
    if (AnyTexture(lighting))
        out.Attribute("a_texcoord0", Parameter("texcoord0", kVec2, "TEXCOORD_0"));
    if (lighting.vertexColours)
        out.Attribute("a_color", Parameter("color", kVec4, "COLOR_0"));
    if (lighting.jointCount > 0) {
        out.Attribute("a_joint", Parameter("joint", kVec4, "JOINT"));
        out.Attribute("a_weight", Parameter("weight", kVec4, "WEIGHT"));
        gltf::TechniqueParameter joints = Parameter("jointMatrix", kMat4, "JOINTMATRIX");
        // The parameter is an array with one matrix per joint, which is why the joint count is
        // part of the technique's key.
        joints.count = lighting.jointCount;
        out.Uniform("u_jointMatrix", std::move(joints));
    }
    out.Uniform("u_modelViewMatrix", Parameter("modelViewMatrix", kMat4, "MODELVIEW"));
    out.Uniform("u_projectionMatrix", Parameter("projectionMatrix", kMat4, "PROJECTION"));
    if (lit)
        out.Uniform("u_normalMatrix", Parameter("normalMatrix", kMat3, "MODELVIEWINVERSETRANSPOSE"));
}

// Colours default to black, as the lighting models' tables have them.
void AddMaterialValues(const Lighting& lighting, TechniqueWriter& out)
{
    for (size_t s = 0; s < kColourSlots; ++s) {
        const ColourSlot slot = static_cast<ColourSlot>(s);
        // A slot the shading ignores gets no uniform, even if the material gives it a value.
        if (!ShadingUses(lighting.shading, slot))
            continue;
        // The uniform has the same name either way, such as u_diffuse; only its type tells a
        // texture from a plain colour.
        const std::string name = SlotName(slot);
        if (lighting.Textured(slot))
            out.Uniform("u_" + name, Parameter(name, kSampler2D));
        else
            out.Uniform("u_" + name, Valued(name, kVec4, gltf::Json::array({0.0, 0.0, 0.0, 1.0})));
    }
    if (ShadingUses(lighting.shading, ColourSlot::Specular))
        out.Uniform("u_shininess", Valued("shininess", kFloat, 0.0));
    out.Uniform("u_transparency", Valued("transparency", kFloat, 1.0));
}

// A placed light's transform is its node's model-view matrix, which the host
// computes for the node named by the parameter.
void AddLight(size_t i, const SceneLight& light, bool lit, TechniqueWriter& out)
{
    const auto uniform = [&](const char* what, int type, gltf::Json value) {
        out.Uniform(LightUniform(i, what), Valued(LightParameter(i, what), type, std::move(value)));
    };
    // The colour is needed for every light, including ambient ones and under constant shading,
    // which stop after this line.
    uniform("Color", kVec3, gltf::Json::array({light.color[0], light.color[1], light.color[2]}));
    if (!IsPlaced(light) || !lit)
        return;
    gltf::TechniqueParameter transform = Parameter(LightParameter(i, "Transform"), kMat4, "MODELVIEW");
    // Names the light's node, so that MODELVIEW means that node's matrix and not the one of the
    // mesh being drawn.
    transform.node = light.node;
    out.Uniform(LightUniform(i, "Transform"), std::move(transform));
    // A directional light has no position to measure a distance from, so attenuation would mean
    // nothing.
    if (light.type == Type::Directional)
        return;
    uniform("ConstantAttenuation", kFloat, light.constantAttenuation);
    uniform("LinearAttenuation", kFloat, light.linearAttenuation);
    uniform("QuadraticAttenuation", kFloat, light.quadraticAttenuation);
    uniform("Distance", kFloat, light.distance);
    if (light.type == Type::Spot) {
        // Handed over as a cosine, worked out once here: the default angle of a quarter turn gives
        // about 0, an angle of 60 degrees gives 0.5.
        uniform("FalloffCosine", kFloat, std::cos(light.falloffAngle));
        uniform("FalloffExponent", kFloat, light.falloffExponent);
    }
}

gltf::TechniqueStates States(const Lighting& lighting)
{
    gltf::TechniqueStates states;
    states.enable = {kDepthTest};
    if (!lighting.doubleSided)
        states.enable.push_back(kCullFace);
    if (lighting.transparent) {
        states.enable.push_back(kBlend);
        // Transparent surfaces are still tested against the depth buffer but don't write to it, so
        // they can't hide one another by the order they are drawn in.
        states.depthMask = false;
        // This is blending for premultiplied alpha: the shader's colour is added whole, and with
        // alpha 0.25 the background keeps 0.75 of itself. A colour not yet multiplied by its alpha
        // would come out too bright.
        states.blendFuncSeparate = {kOne, kOneMinusSourceAlpha, kOne, kOneMinusSourceAlpha};
    }
    return states;
}

gltf::Shader ShaderOf(const std::string& id, int type, std::string text)
{
    gltf::Shader shader;
    shader.id = id;
    shader.type = type;
    shader.source = "generated";
    shader.text = std::move(text);
    return shader;
}

} // namespace

const char* SlotName(ColourSlot slot)
{
    switch (slot) {
    case ColourSlot::Ambient: return "ambient";
    case ColourSlot::Diffuse: return "diffuse";
    case ColourSlot::Specular: return "specular";
    default: return "emission";
    }
}

// Ambient and emission fall to the default, since every shading uses them.
bool ShadingUses(Shading shading, ColourSlot slot)
{
    switch (slot) {
    case ColourSlot::Diffuse: return shading != Shading::Constant;
    case ColourSlot::Specular: return shading == Shading::Phong || shading == Shading::Blinn;
    default: return true;
    }
}

// Materials with equal keys end up sharing one technique, so a new field that changes the shaders
// or states must be added here too. Phong with a diffuse texture and double sides gives
// "PHONG-diffuseTexture-doubleSided".
std::string Lighting::Key() const
{
    // Indexed by the enum's value, so the order must match that of Shading.
    static const char* const kShadings[] = {"CONSTANT", "LAMBERT", "PHONG", "BLINN"};
    std::string key = kShadings[static_cast<int>(shading)];
    for (size_t s = 0; s < kColourSlots; ++s)
        if (textured[s] && ShadingUses(shading, static_cast<ColourSlot>(s)))
            key += std::string("-") + SlotName(static_cast<ColourSlot>(s)) + "Texture";
    if (transparent)
        key += "-transparent";
    if (doubleSided)
        key += "-doubleSided";
    if (jointCount > 0)
        key += "-joints" + std::to_string(jointCount);
    if (vertexColours)
        key += "-vertexColours";
    return key;
}

GeneratedTechnique GenerateTechnique(const std::string& id, const Lighting& lighting,
                                     const std::vector<SceneLight>& lights)
{
    constexpr int kVertexShader = 35633, kFragmentShader = 35632;
    // The uniforms and both shader texts are made from this one list, so index i means the same
    // light in each of them.
    const std::vector<SceneLight> drawn = LightsDrawn(lights);
    GeneratedTechnique out;
    out.technique.id = id;
    // The suffixes "/program", "/vertex" and "/fragment" are also what FreeId in
    // CommonMaterials.cpp tests for clashes; change them together.
    out.technique.program = id + "/program";
    TechniqueWriter writer(out.technique);
    AddGeometry(lighting, writer);
    AddMaterialValues(lighting, writer);
    for (size_t i = 0; i < drawn.size(); ++i)
        AddLight(i, drawn[i], lighting.shading != Shading::Constant, writer);
    out.technique.states = States(lighting);
    out.vertexShader = ShaderOf(id + "/vertex", kVertexShader, LightingVertexShader(lighting, drawn));
    out.fragmentShader = ShaderOf(id + "/fragment", kFragmentShader, LightingFragmentShader(lighting, drawn));
    out.program.id = out.technique.program;
    out.program.vertexShader = out.vertexShader.id;
    out.program.fragmentShader = out.fragmentShader.id;
    // The program has to list the GLSL attributes the technique binds, so the names are copied
    // from there once they are complete.
    for (const auto& [glsl, parameter] : out.technique.attributes)
        out.program.attributes.push_back(glsl);
    return out;
}

} // namespace techniques
