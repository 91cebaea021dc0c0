// The viewer's own glTF 1.0 technique for glTF 2.0 materials: one
// technique (with its program and two shaders) per combination of vertex
// streams, textures, alpha mode, sidedness and lighting that the model's
// primitives need, each a variant of the metallic-roughness shaders.
#pragma once

#include "Lights.h"
#include "ModelWriter.h"

#include <array>
#include <set>
#include <string>

namespace gltf2 {

enum class AlphaMode { Opaque, Mask, Blend };

// The texture slots of a material, in the order of their sampler uniforms:
// metallic-roughness ones first (a specular-glossiness material puts its
// diffuse and specular-glossiness textures in the first two), then those of
// the material extensions (MaterialExtensions.h).
enum TextureSlot {
    kBaseColor, kMetallicRoughness, kNormal, kOcclusion, kEmissive,
    kClearcoat, kClearcoatRoughness, kClearcoatNormal, kSheenColor, kSheenRoughness,
    kSpecular, kSpecularColor, kTransmission, kThickness,
    kTextureSlots
};

// The material models the extensions add to metallic-roughness.
enum MaterialModel {
    kModelSpecularGlossiness, kModelIor, kModelSpecular, kModelClearcoat, kModelSheen, kModelTransmission, kModelVolume,
    kMaterialModels
};

constexpr std::array<int, kTextureSlots> NoTextures()
{
    std::array<int, kTextureSlots> none{};
    for (int& set : none)
        set = -1;
    return none;
}

struct PbrFeatures {
    bool normals = false;
    bool tangents = false;
    bool colours = false;
    std::set<int> uvSets; // the texture coordinate sets the textures read
    std::array<int, kTextureSlots> textureUv = NoTextures(); // the slot's set; -1: no texture
    std::array<bool, kMaterialModels> models{}; // the extensions' models the material uses
    AlphaMode alpha = AlphaMode::Opaque;
    bool doubleSided = false;
    bool unlit = false;
    size_t jointCount = 0; // skinned by this many joints
    // The file's lights (the same for every technique of a model); none:
    // the viewer's default lights.
    std::vector<PunctualLight> lights;

    // Names the variant; equal features give equal keys.
    std::string Key() const;
};

// The technique's id; made in the model on first use.
std::string EnsurePbrTechnique(ModelWriter& writer, const PbrFeatures& features);

// A uniform whose parameter carries the GLSL name, with a default value
// (none when null) or an engine semantic.
void AddUniform(gltf::Technique& technique, const std::string& glslName, int type, const gltf::Json& value,
                const std::string& semantic = "");

// The fragment shader of one of these techniques that shades with light;
// null for any other technique (the file's own, an unlit one).
gltf::Shader* LitPbrFragmentShader(gltf::Model& model, const gltf::Technique& technique);

// The GLSL names of a slot's sampler and texture-transform uniforms.
const char* SamplerUniform(TextureSlot slot);
const char* TransformUniform(TextureSlot slot);

} // namespace gltf2
