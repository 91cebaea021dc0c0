/*
 * Rewrites a loaded model's techniques and shaders so that it can be drawn instanced and coloured
 * by feature. PrepareForInstancing adds the per-instance attributes, and PrepareForStyling carries
 * a batch id to the fragment shader and binds the feature texture. For an instanced model the
 * first must run before the second, which relies on the batch attribute it added. Both append to
 * the model and remember edited shaders only for the length of one call, so each should run once
 * per model.
 */
#include "ModelEdits.h"

#include "ShaderEdits.h"

#include "gltf/LoadError.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tiles {

namespace {

constexpr int kFloat = 5126, kVec2 = 35664, kVec4 = 35666, kSampler2D = 35678;
constexpr size_t kMaxGridColumns = 4096;

std::string Upper(std::string s)
{
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

bool IsBatchSemantic(const std::string& semantic)
{
    const std::string s = Upper(semantic);
    return s == "_BATCHID" || s == "BATCHID";
}

// The GLSL name of the technique attribute fed by `semantic`, or empty.
std::string AttributeFor(const gltf::Technique& technique, bool (*wanted)(const std::string&))
{
    for (const auto& [glslName, parameterName] : technique.attributes) {
        const gltf::TechniqueParameter* p = technique.Parameter(parameterName);
        // A technique's attribute names a parameter, and the semantic sits on that parameter, so
        // the match takes two steps. The first attribute that fits is used.
        if (p && wanted(p->semantic))
            return glslName;
    }
    return "";
}

bool IsPosition(const std::string& s)
{
    return s == "POSITION";
}

bool IsNormal(const std::string& s)
{
    return s == "NORMAL";
}

void AddAttribute(gltf::Technique& technique, const std::string& glslName, const std::string& parameter,
                  const std::string& semantic, int type)
{
    gltf::TechniqueParameter p;
    p.name = parameter;
    p.type = type;
    p.semantic = semantic;
    // The parameter and the attribute that refers to it are added together; AttributeFor would
    // skip an attribute whose parameter is missing.
    technique.parameters.push_back(p);
    technique.attributes.emplace_back(glslName, parameter);
}

// The batch-id attribute key of a primitive drawn with `techniqueId`, or empty.
std::string PrimitiveBatchKey(const gltf::Model& model, const std::string& techniqueId)
{
    // Looks for ids that the mesh carries but the technique never declared. The semantic is
    // returned in the mesh's own spelling, since it becomes the key that links the new attribute
    // to the primitive's data.
    for (const gltf::Mesh& mesh : model.meshes)
        for (const gltf::Primitive& primitive : mesh.primitives) {
            const gltf::Material* material = model.materials.Find(primitive.material);
            if (!material || material->technique != techniqueId)
                continue;
            for (const auto& [semantic, accessor] : primitive.attributes)
                if (IsBatchSemantic(semantic))
                    return semantic;
        }
    return "";
}

void AddFeatureTexture(gltf::Model& model)
{
    // Image, sampler and texture share one id, which is also the value the materials are given.
    gltf::Image& image = model.images.Add(kFeatureTextureId);
    image.source = "feature styles";
    image.bytes = {0};
    gltf::Sampler& sampler = model.samplers.Add(kFeatureTextureId);
    // Nearest filtering keeps the texel of one feature from blending with its neighbours.
    sampler.magFilter = sampler.minFilter = gltf::gl::NEAREST;
    sampler.wrapS = sampler.wrapT = gltf::gl::CLAMP_TO_EDGE;
    gltf::Texture& texture = model.textures.Add(kFeatureTextureId);
    texture.source = kFeatureTextureId;
    texture.sampler = kFeatureTextureId;
}

} // namespace

bool IsInstanceSemantic(const std::string& semantic)
{
    return semantic.compare(0, std::string(kInstanceSemanticPrefix).size(), kInstanceSemanticPrefix) == 0;
}

void PrepareForInstancing(gltf::Model& model, const std::string& file)
{
    std::set<std::string> edited;
    for (gltf::Technique& technique : model.techniques) {
        const std::string position = AttributeFor(technique, IsPosition);
        if (position.empty())
            throw gltf::LoadError(file, "technique " + gltf::Quote(technique.id) +
                                            " has no POSITION attribute for the instances to place");
        // The technique's program and that program's shaders must exist in the model, as the
        // lookups are dereferenced directly.
        gltf::Shader& shader = *model.shaders.Find(model.programs.Find(technique.program)->vertexShader);
        // Several techniques may share a shader. Its text is edited once, while the attributes
        // below are added to each technique.
        if (!edited.count(shader.id)) {
            const std::string placed = PlaceInstancesInVertexShader(shader.text, position, AttributeFor(technique, IsNormal));
            if (placed.empty())
                throw gltf::LoadError(file, "the vertex shader of technique " + gltf::Quote(technique.id) +
                                                " declares no attribute " + position + " to place");
            shader.text = placed;
            edited.insert(shader.id);
        }
        // Three rows of four numbers hold an affine transform; the fourth row is constant and need
        // not be sent.
        for (int row = 0; row < 3; ++row)
            AddAttribute(technique, kInstanceRows[row], "vxInstance" + std::to_string(row),
                         kInstanceSemanticPrefix + std::to_string(row), kVec4);
        AddAttribute(technique, kInstanceBatch, "vxInstanceBatch", std::string(kInstanceSemanticPrefix) + "BATCH", kFloat);
    }
}

FeatureGrid FeatureGridFor(size_t featureCount)
{
    FeatureGrid grid;
    // At least one cell exists even without features. 300 features give 300 by 1; 5000 give 4096
    // columns and, rounded up, 2 rows.
    const size_t count = std::max<size_t>(featureCount, 1);
    grid.columns = static_cast<int>(std::min(count, kMaxGridColumns));
    grid.rows = static_cast<int>((count + kMaxGridColumns - 1) / kMaxGridColumns);
    return grid;
}

void PrepareForStyling(gltf::Model& model, size_t featureCount, bool instanced)
{
    const FeatureGrid grid = FeatureGridFor(featureCount);
    std::set<std::string> edited;
    bool anyStyled = false;
    for (gltf::Technique& technique : model.techniques) {
        // The id comes from the instance, from an attribute the technique already has, or from
        // mesh data it ignores. Only in the last case must the shader gain a declaration; with no
        // id at all the technique is left unstyled.
        std::string batch = instanced ? kInstanceBatch : AttributeFor(technique, IsBatchSemantic);
        bool declare = false;
        if (batch.empty()) {
            const std::string key = PrimitiveBatchKey(model, technique.id);
            if (key.empty())
                continue;
            batch = kAddedBatchAttribute;
            declare = true;
            AddAttribute(technique, batch, "vxBatchId", key, kFloat);
        }
        const gltf::Program& program = *model.programs.Find(technique.program);
        gltf::Shader& vertex = *model.shaders.Find(program.vertexShader);
        gltf::Shader& fragment = *model.shaders.Find(program.fragmentShader);
        if (!edited.count(vertex.id))
            vertex.text = PassBatchIdInVertexShader(vertex.text, batch, declare);
        if (!edited.count(fragment.id))
            fragment.text = StyleFeaturesInFragmentShader(fragment.text);
        edited.insert(vertex.id);
        edited.insert(fragment.id);
        gltf::TechniqueParameter sampler;
        sampler.name = "vxFeatures";
        sampler.type = kSampler2D;
        technique.parameters.push_back(sampler);
        gltf::TechniqueParameter size;
        size.name = "vxFeatureGrid";
        size.type = kVec2;
        // The grid size is the same for all materials, so it is stored on the parameter itself,
        // whereas the texture is set through each material's values.
        size.value = gltf::Json::array({grid.columns, grid.rows});
        technique.parameters.push_back(size);
        technique.uniforms.emplace_back(kFeatureSampler, "vxFeatures");
        technique.uniforms.emplace_back(kFeatureGrid, "vxFeatureGrid");
        for (gltf::Material& material : model.materials)
            if (material.technique == technique.id)
                material.values.emplace_back("vxFeatures", kFeatureTextureId);
        anyStyled = true;
    }
    // Added once, after the loop, and only if some technique now refers to it.
    if (anyStyled)
        AddFeatureTexture(model);
    for (const gltf::Material& material : model.materials)
        if (material.technique.empty() || material.commonMaterial)
            model.NoteUnsupported("feature styling of materials without a technique of their own");
}

} // namespace tiles
