/*
 * Rewrites a loaded glTF model's techniques and shaders so that it can be drawn instanced or
 * coloured per feature. PrepareForInstancing hands each technique over to be placed by instance.
 * PrepareForStyling finds the attribute that carries each technique's batch id, edits both shaders
 * to look up a texel by it, declares the texture and grid size the edited shaders read, and adds
 * that texture once if a technique was styled. Both change the model in place.
 */
#include "ModelEdits.h"

#include "DialectEdits.h"
#include "ShaderEdits.h"

#include "gltf/LoadError.h"
#include "prepare/InstancePlacement.h"
#include "prepare/TechniqueAttributes.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tiles {

namespace {

using prepare::AddAttribute;
using prepare::AttributeFor;

constexpr int kFloat = 5126, kVec2 = 35664, kSampler2D = 35678;
constexpr size_t kMaxGridColumns = 4096;

std::string Upper(std::string s)
{
    // Taken as unsigned char because std::toupper is undefined for negative values, which bytes
    // above 127 may be as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// The batch-id attribute key of a primitive drawn with `techniqueId`, or empty.
std::string PrimitiveBatchKey(const gltf::Model& model, const std::string& techniqueId)
{
    for (const gltf::Mesh& mesh : model.meshes)
        for (const gltf::Primitive& primitive : mesh.primitives) {
            // Primitives whose material cannot be found, or belongs to another technique, say
            // nothing about this one.
            const gltf::Material* material = model.materials.Find(primitive.material);
            if (!material || material->technique != techniqueId)
                continue;
            for (const auto& [semantic, accessor] : primitive.attributes)
                if (IsBatchSemantic(semantic))
                    return semantic;
        }
    return "";
}

// Image, sampler and texture share one id, each in its own collection. Sampling is nearest because
// neighbouring texels belong to different features, and blending them would mix their colours.
void AddFeatureTexture(gltf::Model& model)
{
    gltf::Image& image = model.images.Add(kFeatureTextureId);
    image.source = "feature styles";
    image.bytes = {0};
    gltf::Sampler& sampler = model.samplers.Add(kFeatureTextureId);
    sampler.magFilter = sampler.minFilter = gltf::gl::NEAREST;
    sampler.wrapS = sampler.wrapT = gltf::gl::CLAMP_TO_EDGE;
    gltf::Texture& texture = model.textures.Add(kFeatureTextureId);
    texture.source = kFeatureTextureId;
    texture.sampler = kFeatureTextureId;
}

} // namespace

bool IsBatchSemantic(const std::string& semantic)
{
    const std::string s = Upper(semantic);
    return s == "_BATCHID" || s == "BATCHID";
}

void PrepareForInstancing(gltf::Model& model, const std::string& file)
{
    std::set<std::string> edited;
    for (gltf::Technique& technique : model.techniques)
        prepare::PlaceInstancesByTechnique(model, technique, edited, file);
}

// 5000 features give 4096 columns and (5000 + 4095) / 4096 = 2 rows; exactly 4096 give one row. No
// features still give a 1 by 1 grid, so the texture is never empty.
FeatureGrid FeatureGridFor(size_t featureCount)
{
    FeatureGrid grid;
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
        // Instanced models take the batch id from the instance attribute; others from an attribute
        // the technique already declares, if there is one.
        std::string batch = instanced ? prepare::kInstanceBatch : AttributeFor(technique, IsBatchSemantic);
        bool declare = false;
        if (batch.empty()) {
            // The geometry may carry batch ids that the technique never mentions. The attribute is
            // then added to the technique, and `declare` has the vertex shader edit declare it as
            // well. With no ids in the geometry either, the technique stays as it was.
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
        // Techniques may share a shader. Its text is edited for the first one only, as a second
        // pass would work on text already changed; the parameters below are still added to each
        // technique.
        if (!edited.count(vertex.id))
            vertex.text = PassBatchIdInVertexShader(vertex.text, batch, declare);
        if (!edited.count(fragment.id))
            fragment.text = StyleFeaturesInFragmentShader(fragment.text, TilesDiffuseUniform(technique));
        edited.insert(vertex.id);
        edited.insert(fragment.id);
        // The sampler parameter has no value here: each material of the technique names the
        // texture in the loop below. The grid size is the same for all of them, so its value sits
        // on the technique.
        gltf::TechniqueParameter sampler;
        sampler.name = "vxFeatures";
        sampler.type = kSampler2D;
        technique.parameters.push_back(sampler);
        gltf::TechniqueParameter size;
        size.name = "vxFeatureGrid";
        size.type = kVec2;
        size.value = gltf::Json::array({grid.columns, grid.rows});
        technique.parameters.push_back(size);
        technique.uniforms.emplace_back(kFeatureSampler, "vxFeatures");
        technique.uniforms.emplace_back(kFeatureGrid, "vxFeatureGrid");
        for (gltf::Material& material : model.materials)
            if (material.technique == technique.id)
                material.values.emplace_back("vxFeatures", kFeatureTextureId);
        anyStyled = true;
    }
    if (anyStyled)
        AddFeatureTexture(model);
    // Looked at even when nothing was styled, so the model notes why such materials keep their
    // colours.
    for (const gltf::Material& material : model.materials)
        if (material.technique.empty() || material.commonMaterial)
            model.NoteUnsupported("feature styling of materials without a technique of their own");
}

} // namespace tiles
