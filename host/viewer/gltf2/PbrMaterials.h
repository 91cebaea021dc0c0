// glTF 2.0 materials as glTF 1.0 materials of the viewer's generated
// metallic-roughness techniques: factors and textures become the technique's
// uniform values, KHR_texture_transform a matrix per texture,
// KHR_materials_emissive_strength a stronger emissive factor,
// KHR_materials_unlit a variant without lighting and the other material
// extensions (MaterialExtensions.h) their own models. A material shown on
// primitives with different vertex streams gets one 1.0 material per
// combination.
#pragma once

#include "ModelWriter.h"
#include "PbrTechnique.h"

#include <tiny_gltf.h>

#include <map>
#include <set>
#include <string>

namespace gltf2 {

// The vertex streams a primitive brings, after completion.
struct StreamSet {
    bool normals = false;
    bool tangents = false;
    bool colours = false;
    std::set<int> uvSets; // the texture coordinate sets it has
    size_t jointCount = 0; // JOINT and WEIGHT, skinned by this many joints
};

class PbrMaterials {
public:
    PbrMaterials(const tinygltf::Model& document, ModelWriter& writer);

    // The file's lights, which every lit technique shines with.
    void SetLights(std::vector<PunctualLight> lights) { m_lights = std::move(lights); }

    // True when the material has a usable normal map; `uvSet` is its set.
    bool WantsTangents(int material, int& uvSet) const;

    // The 1.0 material id for `material` (-1: the default material) on a
    // primitive (`who`) with `streams`; a texture whose coordinate set the
    // primitive lacks is an error.
    std::string MaterialFor(int material, const StreamSet& streams, const std::string& who);

private:
    struct TextureUse {
        int texture = -1; // index into the document's textures
        int uvSet = 0;
        gltf::Json transform; // column-major mat3
    };
    TextureUse Use(const tinygltf::TextureInfo& info) const;
    TextureUse Use(int index, int texCoord, const tinygltf::ExtensionMap& extensions) const;
    TextureUse Use(const gltf::Json& info) const;
    TextureUse Use(int index, int texCoord, const gltf::Json& transform) const;
    PbrFeatures Features(const tinygltf::Material& material, const std::string& name, const StreamSet& streams,
                         const std::string& who, TextureUse (&uses)[kTextureSlots]) const;
    void FillValues(gltf::Material& out, const tinygltf::Material& material, const PbrFeatures& features,
                    const TextureUse (&uses)[kTextureSlots]) const;

    const tinygltf::Model& m_document;
    ModelWriter& m_writer;
    std::vector<PunctualLight> m_lights;
    std::map<std::string, std::string> m_made; // material index and variant -> 1.0 id
};

} // namespace gltf2
