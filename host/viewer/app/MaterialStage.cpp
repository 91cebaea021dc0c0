/*
 * Turns a glTF material into an engine material with a vertex and a fragment program, once per
 * material id. Ensure looks the id up among the built ones, resolves its technique and shader
 * texts, collects textures, samplers and uniforms, creates the material and then has Generate
 * attach the two programs. The attribute layout computed on the way is kept with the name, because
 * the shader's attribute names are rewritten to match it.
 */
#include "MaterialStage.h"

#include "DefaultTechnique.h"
#include "ExitCodes.h"
#include "prepare/RecordsFromModel.h"

#include "gltf/LoadError.h"
#include "gltf/Parameters.h"
#include "prepare/ShaderText.h"

namespace viewer {

namespace {

// Parameter types in glTF 1.0 are GL enum values; this one is GL_SAMPLER_2D.
constexpr int kSampler2D = 35678;

const gltf::Material& DefaultMaterial()
{
    // A function-local static, so the reference stays valid for later calls and the material is
    // built once.
    static const gltf::Material material = [] {
        gltf::Material m;
        m.id = "default";
        return m;
    }();
    return material;
}

} // namespace

MaterialStage::MaterialStage(const gltf::Model& model, const Names& names, Notes& notes)
    : m_model(model), m_names(names), m_notes(notes), m_textures(model, names)
{
}

// Follows technique to program to the two shader texts; those ids have to resolve in the model. A
// material without a technique gets the built-in one under the key "(default)". The technique
// pointer refers to the shared object, while the texts are copied.
MaterialStage::TechniqueTexts MaterialStage::TextsFor(const gltf::Material& material) const
{
    if (material.technique.empty()) {
        const DefaultTechnique& fallback = TheDefaultTechnique();
        return {&fallback.technique, "(default)", fallback.vertexText, fallback.fragmentText};
    }
    const gltf::Technique* technique = m_model.techniques.Find(material.technique);
    const gltf::Program& program = *m_model.programs.Find(technique->program);
    return {technique, technique->id, m_model.shaders.Find(program.vertexShader)->text,
            m_model.shaders.Find(program.fragmentShader)->text};
}

// Only reports: the material is still built with these uniforms. One parameter can give both
// notes, one for its semantic and one for its node.
void MaterialStage::NoteUnsupportedParameters(const gltf::Technique& technique)
{
    for (const auto& [glslName, parameterName] : technique.uniforms) {
        const gltf::TechniqueParameter& p = *technique.Parameter(parameterName);
        if (!p.semantic.empty() && GLTFUtils::SemanticToEnum(p.semantic.c_str()) == GLTFUtils::SEM_NONE)
            m_notes.Unsupported("uniform semantic " + p.semantic);
        if (!p.node.empty())
            m_notes.Unsupported("uniforms bound to other nodes (parameter \"node\")");
    }
}

// The returned reference survives later calls, since inserting into a std::map does not move its
// elements. The empty id is a key like the others, so the default material is also built once.
const BuiltMaterial& MaterialStage::Ensure(const std::string& materialId)
{
    const auto known = m_built.find(materialId);
    if (known != m_built.end())
        return known->second;
    const gltf::Material& material = materialId.empty() ? DefaultMaterial() : *m_model.materials.Find(materialId);
    const TechniqueTexts texts = TextsFor(material);
    const gltf::Technique& technique = *texts.technique;
    NoteUnsupportedParameters(technique);

    BuiltMaterial built;
    built.name = m_names.Material(materialId.empty() ? "(default)" : materialId);
    built.layout = prepare::LayoutAttributes(technique);
    if (!built.layout.dropped.empty())
        m_notes.Unsupported("vertex attributes beyond texture-coordinate set 7");

    CStringArray textureNames;
    AcArray<GLTFUtils::QKTextureData> samplers;
    AcArray<GLTFUtils::UniformsData> uniforms;
    // The position in textureNames is the texture unit, so textureNames and samplers must grow
    // together, one entry per sampler uniform.
    for (const auto& [glslName, parameterName] : technique.uniforms) {
        const gltf::TechniqueParameter& parameter = *technique.Parameter(parameterName);
        const gltf::Json* value = gltf::ParameterValue(material, parameter);
        if (parameter.type == kSampler2D && value && value->is_string()) {
            const gltf::Texture& texture = *m_model.textures.Find(value->get<std::string>());
            const gltf::Sampler* sampler = m_model.samplers.Find(texture.sampler);
            // Taken before the name is added, so it is the index the texture is about to get: with
            // two textures present the uniform is given unit 2. Two uniforms showing the same
            // image still get a unit each.
            const gltf::Json unit = textureNames.GetSize();
            textureNames.Add(CString(m_textures.Ensure(texture.source)));
            samplers.setLogicalLength(samplers.length() + 1);
            // A texture whose sampler is not found gets a default-constructed one, so the record
            // is filled either way.
            prepare::FillSamplerRecord(sampler ? *sampler : gltf::Sampler(), samplers[samplers.length() - 1]);
            uniforms.append(prepare::UniformRecord(glslName, parameter, &unit));
            continue;
        }
        // A sampler that got here has no texture id as its value. Whatever else it holds is
        // dropped rather than passed on as a unit number.
        if (parameter.type == kSampler2D)
            value = nullptr;
        uniforms.append(prepare::UniformRecord(glslName, parameter, value));
    }
    GLTFUtils::QKMaterialData colours;
    prepare::FillMaterialRecord(material, colours);
    // Comes before Generate, which attaches the programs under this same material name.
    if (!CCreateGLTFObj::CreateMaterial(textureNames, CString(built.name), samplers,
                                        prepare::TechniqueRecord(technique.states), colours))
        throw ViewerError(kExitEngine, "the engine made no material for " + gltf::Quote(materialId));
    Generate(built.name, texts, built.layout, uniforms);
    // Stored only after both steps succeeded; a throw above leaves no half-built entry to be found
    // later.
    return m_built.emplace(materialId, std::move(built)).first->second;
}

void MaterialStage::Generate(const std::string& name, const TechniqueTexts& texts,
                             const prepare::AttributeLayout& layout, AcArray<GLTFUtils::UniformsData>& uniforms)
{
    prepare::Renames renames;
    // Attributes are declared in the vertex shader, so only its text gets the renames; the
    // fragment text is adapted with an empty list.
    for (const prepare::AttributeSlot& slot : layout.slots)
        renames.emplace_back(slot.glslName, slot.vxName);
    const std::string vertex = prepare::AdaptShaderText(texts.vertexText, renames);
    const std::string fragment = prepare::AdaptShaderText(texts.fragmentText, {});
    const bool glsl = true;
    // Program names come from the technique's key, not the material's, so materials sharing a
    // technique ask for the same two names.
    const bool vertexOk = CCreateGLTFObj::GenerateProgram(CString(name), CString(vertex),
                                                          CString(m_names.Program(texts.key, true)), uniforms, true, glsl);
    const bool fragmentOk = CCreateGLTFObj::GenerateProgram(
        CString(name), CString(fragment), CString(m_names.Program(texts.key, false)), uniforms, false, glsl);
    // Both programs are tried before the check. If both fail, the message names the vertex shader.
    // The exit code is the one for bad input, as opposed to the engine code used when
    // CreateMaterial fails.
    if (!vertexOk || !fragmentOk)
        throw ViewerError(kExitInput, m_model.path + ": the " + std::string(vertexOk ? "fragment" : "vertex") +
                                          " shader of technique " + gltf::Quote(texts.key) + " does not compile");
}

} // namespace viewer
