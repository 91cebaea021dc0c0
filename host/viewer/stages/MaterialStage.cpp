/*
 * Builds the engine's material for a glTF material the first time it is asked for and keeps it
 * under the material id plus a variant. Ensure sorts the technique's uniforms by who supplies
 * them, creates the material with its textures and samplers, attaches the two programs, and sets
 * joint matrices last. Uniforms that the host computes can be set again later: closures for a new
 * view or a new pose go into lists the caller provides. Those closures may outlive the stage, so
 * they capture no pointer to it and work through static or free functions.
 */
#include "MaterialStage.h"

#include "DefaultTechnique.h"
#include "ExitCodes.h"
#include "SharedPrograms.h"
#include "prepare/RecordsFromModel.h"

#include "gltf/LoadError.h"
#include "gltf/Parameters.h"
#include "gltf/Skins.h"
#include "gltf/Transforms.h"
#include "prepare/ShaderText.h"

namespace viewer {

namespace {

// GL_SAMPLER_2D, as a technique parameter's type gives it.
constexpr int kSampler2D = 35678;
constexpr size_t kCompilerLogLines = 3; // enough for the first error and where it is

// Built once, on first use, and returned by reference for the rest of the process, so callers may
// hold on to it as they do to a material of the model.
const gltf::Material& DefaultMaterial()
{
    static const gltf::Material material = [] {
        gltf::Material m;
        m.id = "default";
        return m;
    }();
    return material;
}

// A semantic's value computed by the host: for a parameter bound to a node,
// from that node; otherwise from the entity drawn; either where the model is
// placed.
GLTFUtils::UniformsData HostValueIn(const UniformContext& context, const gltf::Model& model,
                                    const std::string& glslName, const gltf::TechniqueParameter& parameter,
                                    const prepare::UniformFeed& feed, const gltf::PlacedNode& entity)
{
    // The pose is read at each call and nothing of it is kept, so calling again after its content
    // has changed gives the values of the new moment.
    const gltf::ScenePose& pose = context.pose;
    const bool bound = !parameter.node.empty();
    const std::string& nodeId = bound ? parameter.node : entity.node->id;
    // With the nodes' worlds in per-instance streams, the entity's own world would count twice if
    // it were used here too, hence the identity. A bound node is another node than the one drawn,
    // so its world is used in either case.
    const gltf::Matrix& modelWorld =
        bound ? pose.worlds.at(nodeId) : context.nodeWorldsInStreams ? gltf::kIdentity : entity.world;
    // The placement is the left factor: with column vectors a point first goes from the node into
    // the model and then from the model to its place in the camera's world.
    const gltf::Matrix world = gltf::Multiply(context.placement, modelWorld);
    const gltf::Json value =
        prepare::SemanticValue(feed.semantic, parameter.type, pose.Local(model, nodeId), world, context.view);
    // A null result becomes a record without a value instead of one that holds a JSON null.
    return prepare::UniformRecord(glslName, parameter.type, GLTFUtils::SEM_NONE, value.is_null() ? nullptr : &value);
}

} // namespace

// A uniform the host computes, kept to be computed again for another view.
struct MaterialStage::HostFedUniform {
    // Ensure takes this number just before it appends the record, and a follower overwrites the
    // record there. The list must therefore keep its order once it is filled.
    int index; // in the material's uniform records
    std::string glslName;
    gltf::TechniqueParameter parameter;
    prepare::UniformFeed feed;
    gltf::PlacedNode entity; // as built
    size_t placed;           // its place among the pose's nodes (ScenePose::IndexOf)
};

// Model, names, notes and context are held by reference and must outlive the stage. A change the
// caller makes to the context is seen by materials built after it, not by those already built.
MaterialStage::MaterialStage(const gltf::Model& model, const Names& names, Notes& notes, const UniformContext& context,
                             const ImageLimits& limits, EngineMessages* messages)
    : m_model(model), m_names(names), m_notes(notes), m_context(context), m_textures(model, names, notes, limits),
      m_messages(messages)
{
}

// An id that is not empty must exist in the model, because the lookup is dereferenced without a
// test.
const gltf::Material& MaterialStage::MaterialOf(const std::string& materialId) const
{
    return materialId.empty() ? DefaultMaterial() : *m_model.materials.Find(materialId);
}

// Copies the shader texts but only points at the technique, which belongs to the model or to the
// default technique. Its choice between the two has to match that of TechniqueOf, or the variant
// would be decided for one technique and the material built from another.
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

// The choice of TextsFor without copying two shader texts, for callers that only ask about the
// technique.
const gltf::Technique& MaterialStage::TechniqueOf(const gltf::Material& material) const
{
    if (material.technique.empty())
        return TheDefaultTechnique().technique;
    return *m_model.techniques.Find(material.technique);
}

// The answer depends on the technique alone, so it is worked out once per material id and holds
// for every entity.
bool MaterialStage::NeedsEntity(const std::string& materialId)
{
    const auto known = m_needsEntity.find(materialId);
    if (known != m_needsEntity.end())
        return known->second;
    return m_needsEntity[materialId] = prepare::NeedsEntity(TechniqueOf(MaterialOf(materialId)));
}

// For values at build time, with the stage's own context. Followers call HostValueIn directly with
// a context for the new view.
GLTFUtils::UniformsData MaterialStage::HostValue(const std::string& glslName, const gltf::TechniqueParameter& parameter,
                                                 const prepare::UniformFeed& feed,
                                                 const gltf::PlacedNode& entity) const
{
    return HostValueIn(m_context, m_model, glslName, parameter, feed, entity);
}

std::string MaterialStage::VariantOf(const std::string& materialId, const gltf::PlacedNode& entity)
{
    // Tested before the layer, since a material that follows its entity is already apart from
    // those of other layers.
    if (NeedsEntity(materialId))
        return entity.uniqueName;
    const std::string layer = m_names.Layer(entity.root);
    // For a layer "Roof" with its own materials the variant is "layer:Roof". The prefix keeps it
    // apart from an entity that is itself called "Roof".
    return m_ownMaterialLayers.count(layer) ? "layer:" + layer : std::string();
}

// Returns the kept material or builds it. The reference stays good while the stage lives, as a
// std::map does not move its entries. A build that throws leaves no entry behind, because the
// entry is made at the very end.
const BuiltMaterial& MaterialStage::Ensure(const std::string& materialId, const gltf::PlacedNode& entity)
{
    const std::string variant = VariantOf(materialId, entity);
    // The line break parts id and variant, so material "a" with variant "b" is kept as "a\nb" and
    // not mixed up with a material "ab". The engine's name uses "@" instead.
    const std::string key = variant.empty() ? materialId : materialId + '\n' + variant;
    const auto known = m_built.find(key);
    if (known != m_built.end())
        return known->second;
    const gltf::Material& material = MaterialOf(materialId);
    const TechniqueTexts texts = TextsFor(material);
    const gltf::Technique& technique = *texts.technique;

    BuiltMaterial built;
    built.name = m_names.Material(materialId.empty() ? "(default)" : materialId);
    if (!variant.empty())
        built.name += "@" + variant;
    built.layout = prepare::LayoutAttributes(technique);
    if (!built.layout.dropped.empty())
        m_notes.Unsupported("vertex attributes beyond texture-coordinate set 7");

    CStringArray textureNames;
    AcArray<GLTFUtils::QKTextureData> samplers;
    AcArray<GLTFUtils::UniformsData> uniforms;
    std::vector<JointUniform> joints;
    std::vector<HostFedUniform> hostFed;
    for (const auto& [glslName, parameterName] : technique.uniforms) {
        // Noted for every uniform, whoever supplies it, before any branch leaves the loop;
        // AnyHasUniform answers from this set.
        m_uniformNames.insert(glslName);
        const gltf::TechniqueParameter& parameter = *technique.Parameter(parameterName);
        const prepare::UniformFeed feed = prepare::FeedOf(parameter);
        const gltf::Json* value = gltf::ParameterValue(material, parameter);
        // The record carries only the engine's own semantic and no value, since the engine fills
        // it while drawing.
        if (feed.feed == prepare::Feed::Engine) {
            uniforms.append(prepare::UniformRecord(glslName, parameter.type, feed.engine, nullptr));
            continue;
        }
        if (feed.feed == prepare::Feed::Scene || feed.feed == prepare::Feed::Entity) {
            // The length is read before the append below, which makes it the index of the record
            // about to be added: with 3 records present, index 3. Swapping the two statements
            // would make followers write one place too far.
            hostFed.push_back({uniforms.length(), glslName, parameter, feed, entity, m_context.pose.IndexOf(entity)});
            uniforms.append(HostValue(glslName, parameter, feed, entity));
            continue;
        }
        if (feed.feed == prepare::Feed::Joints) {
            // No record is added here, as SetJoints supplies the matrices once the programs are
            // attached. A count of 0 is taken as 1, so a uniform that is not an array still gets a
            // matrix.
            joints.push_back({glslName, static_cast<size_t>(std::max(parameter.count, 1))});
            continue;
        }
        // Only noted: the uniform goes on below and still gets the value of its material or
        // parameter, if there is one.
        if (feed.feed == prepare::Feed::Unknown)
            m_notes.Unsupported("uniform semantic " + parameter.semantic);
        if (parameter.type == kSampler2D && value && value->is_string()) {
            const gltf::Texture& texture = *m_model.textures.Find(value->get<std::string>());
            const gltf::Sampler* sampler = m_model.samplers.Find(texture.sampler);
            // The sampler uniform's value is the texture's place in the list, taken before the
            // name is added: 0 for the first, 1 for the second. Two uniforms showing the same
            // texture get a unit each.
            const gltf::Json unit = textureNames.GetSize();
            textureNames.Add(CString(m_textures.Ensure(texture.source)));
            // Grown by one and filled in place, in step with the texture names, so that entry n of
            // both lists describes the same unit.
            samplers.setLogicalLength(samplers.length() + 1);
            prepare::FillSamplerRecord(sampler ? *sampler : gltf::Sampler(), samplers[samplers.length() - 1]);
            uniforms.append(prepare::UniformRecord(glslName, parameter, &unit));
            continue;
        }
        // A sampler that names no texture gets a record without a value, because any other value
        // would not be a texture unit.
        if (parameter.type == kSampler2D)
            value = nullptr;
        uniforms.append(prepare::UniformRecord(glslName, parameter.type, feed.engine, value));
    }
    GLTFUtils::QKMaterialData colours;
    prepare::FillMaterialRecord(material, colours);
    // Both wrap modes of every sampler and the technique's own blending.
    if (!CCreateGLTFObj::CreateMaterialEx(textureNames, CString(built.name), samplers,
                                          prepare::TechniqueRecord(technique.states), colours,
                                          GLTFUtils::MR_ADDRESS_MODE_V | GLTFUtils::MR_BLEND_STATE))
        throw ViewerError(kExitEngine, "the engine made no material for " + gltf::Quote(materialId));
    // The programs attach to the material by its name, so it has to exist by now.
    Generate(built.name, texts, built.layout, uniforms);
    SetJoints(built.name, joints, entity);
    // Only when a caller asked for followers and something depends on the host; otherwise the
    // texts and records need not be kept.
    if (m_followers && !hostFed.empty())
        AddViewFollower(built, texts, uniforms, std::move(hostFed));
    return m_built.emplace(key, std::move(built)).first->second;
}

// Joint matrices go to the vertex program after it is attached; a node
// without a skin draws its mesh unskinned (every joint the identity). The
// library hands each matrix on transposed (as programs that multiply row
// vectors read them), so a program that multiplies column vectors, as glTF's
// do, is given the transpose.
void MaterialStage::SetJoints(const std::string& name, const std::vector<JointUniform>& joints,
                              const gltf::PlacedNode& entity)
{
    if (joints.empty())
        return;
    SetJointValues(m_model, m_context.pose, name, joints, entity);
    // Without a skin the matrices are identities at any moment, so there is nothing to follow.
    if (!m_poseFollowers || entity.node->skin.empty())
        return;
    // Captures pointers to the model and the pose and copies of the rest. The entity is looked up
    // again at each call, since its world may differ at the new moment.
    m_poseFollowers->push_back([model = &m_model, pose = &m_context.pose, name, joints, built = entity,
                                placed = m_context.pose.IndexOf(entity)] {
        SetJointValues(*model, *pose, name, joints, pose->At(placed, built));
    });
}

// Static, so that a pose follower can call it after the stage is gone.
void MaterialStage::SetJointValues(const gltf::Model& model, const gltf::ScenePose& pose, const std::string& name,
                                   const std::vector<JointUniform>& joints, const gltf::PlacedNode& entity)
{
    std::vector<gltf::Matrix> matrices;
    if (!entity.node->skin.empty())
        matrices = gltf::JointMatrices(model, *entity.node, entity.world, pose.worlds);
    for (const JointUniform& uniform : joints) {
        AcArray<AcGeMatrix3d> values;
        // Pads a short skin: a uniform of 4 with a skin of 2 joints gets the 2 joint matrices and
        // then 2 identities. Without a skin all 4 are identities.
        for (size_t j = 0; j < std::max(uniform.count, matrices.size()); ++j)
            values.append(prepare::ToAcGe(gltf::Transposed(j < matrices.size() ? matrices[j] : gltf::kIdentity)));
        CCreateGLTFObj::SetUniformValve(CString(name), CString(uniform.glslName), values);
    }
}

namespace {

// Both programs of a material with their uniform records; a shader that does
// not compile is the model's fault, told with the compiler's first lines.
void GeneratePrograms(const std::string& modelPath, const std::string& name, const std::string& key,
                      const std::string& vertexText, const std::string& fragmentText,
                      const prepare::AttributeLayout& layout, AcArray<GLTFUtils::UniformsData>& uniforms,
                      EngineMessages* messages)
{
    // Attributes are inputs of the vertex shader alone, so the fragment text below is adapted with
    // no renames.
    prepare::Renames renames;
    for (const prepare::AttributeSlot& slot : layout.slots)
        renames.emplace_back(slot.glslName, slot.vxName);
    const std::string vertex = prepare::AdaptShaderText(vertexText, renames);
    const std::string fragment = prepare::AdaptShaderText(fragmentText, {});
    const bool glsl = true;
    // Set before either program is made, because the log is read back only after one has failed.
    if (messages)
        messages->Mark();
    // The program's name is derived from the adapted text, after the renames, and from the kind of
    // shader.
    const bool vertexOk = CCreateGLTFObj::GenerateProgram(CString(name), CString(vertex),
                                                          CString(SharedProgramName(vertex, true)), uniforms, true, glsl);
    // Not tried when the vertex program failed, so the message below can tell the faulty shader
    // from vertexOk alone.
    const bool fragmentOk = vertexOk && CCreateGLTFObj::GenerateProgram(CString(name), CString(fragment),
                                                                        CString(SharedProgramName(fragment, false)),
                                                                        uniforms, false, glsl);
    if (!vertexOk || !fragmentOk) {
        const std::string log = messages ? messages->CompilerLog(kCompilerLogLines) : std::string();
        throw ViewerError(kExitInput, modelPath + ": the " + std::string(vertexOk ? "fragment" : "vertex") +
                                          " shader of technique " + gltf::Quote(key) + " does not compile" +
                                          (log.empty() ? std::string() : ": " + log));
    }
}

} // namespace

// Adds what the stage holds and passes on to the free function, which view followers use without a
// stage.
void MaterialStage::Generate(const std::string& name, const TechniqueTexts& texts,
                             const prepare::AttributeLayout& layout, AcArray<GLTFUtils::UniformsData>& uniforms)
{
    GeneratePrograms(m_model.path, name, texts.key, texts.vertexText, texts.fragmentText, layout, uniforms,
                     m_messages);
}

// The programs are attached again with the host's values for the new view:
// the engine keeps each program, compiled once, and takes the values anew.
void MaterialStage::AddViewFollower(const BuiltMaterial& built, const TechniqueTexts& texts,
                                    const AcArray<GLTFUtils::UniformsData>& uniforms,
                                    std::vector<HostFedUniform> hostFed)
{
    // Keeps the whole record list, so each call changes just the host's entries and the others
    // stay as built. The closure is mutable because it writes into that copy. The pose and the
    // messages are held by pointer and must still exist when it runs.
    m_followers->push_back([model = &m_model, pose = &m_context.pose, placement = m_context.placement,
                            streams = m_context.nodeWorldsInStreams, name = built.name, key = texts.key,
                            vertexText = texts.vertexText, fragmentText = texts.fragmentText, layout = built.layout,
                            uniforms = AcArray<GLTFUtils::UniformsData>(uniforms), hostFed = std::move(hostFed),
                            messages = m_messages](const prepare::ViewState& view) mutable {
        // Only the view is new; the placement and the streams flag are those the material was
        // built with.
        const UniformContext context{*pose, view, placement, streams};
        for (const HostFedUniform& h : hostFed)
            uniforms[h.index] =
                HostValueIn(context, *model, h.glslName, h.parameter, h.feed, pose->At(h.placed, h.entity));
        GeneratePrograms(model->path, name, key, vertexText, fragmentText, layout, uniforms, messages);
    });
}

} // namespace viewer
