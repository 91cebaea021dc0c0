// The material extensions the generated techniques shade, each a model
// over metallic-roughness: its extension's name, the shader define that
// switches it on, the uniforms its values become (with the extension's
// defaults) and the texture slots its textures fill.
#pragma once

#include "PbrTechnique.h"

#include "gltf/Model.h"

#include <vector>

namespace gltf2 {

struct ModelUniform {
    const char* glslName;
    int type;            // a GL type: float, vec3 or vec4
    const char* member;  // where the extension holds the value; "texture/scale" reaches into a texture
    gltf::Json fallback; // the extension's default
};

struct ModelTexture {
    TextureSlot slot;
    const char* member;
};

struct MaterialModelInfo {
    const char* extension;
    const char* define;
    const char* key; // in the technique's id
    std::vector<ModelUniform> uniforms;
    std::vector<ModelTexture> textures;
};

const MaterialModelInfo& ModelInfo(MaterialModel model);

// The value of a uniform for the extension's object `extension` (the
// fallback where it says nothing usable).
gltf::Json ModelValue(const ModelUniform& uniform, const gltf::Json& extension);

} // namespace gltf2
