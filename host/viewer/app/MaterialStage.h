// glTF materials become technique materials with their two programs, the
// first time a primitive uses them: textures, render states and samplers
// through CreateMaterial, the shader texts adapted for desktop GL and their
// uniforms through GenerateProgram.
#pragma once

#include "Names.h"
#include "Notes.h"
#include "TextureStage.h"

#include "gltf/Model.h"
#include "prepare/AttributeLayout.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <map>
#include <string>

namespace viewer {

struct BuiltMaterial {
    std::string name;
    prepare::AttributeLayout layout;
};

class MaterialStage {
public:
    MaterialStage(const gltf::Model& model, const Names& names, Notes& notes);

    // `materialId` empty: glTF's default material.
    const BuiltMaterial& Ensure(const std::string& materialId);

private:
    struct TechniqueTexts {
        const gltf::Technique* technique;
        std::string key; // names the programs
        std::string vertexText;
        std::string fragmentText;
    };

    TechniqueTexts TextsFor(const gltf::Material& material) const;
    void NoteUnsupportedParameters(const gltf::Technique& technique);
    void Generate(const std::string& name, const TechniqueTexts& texts, const prepare::AttributeLayout& layout,
                  AcArray<GLTFUtils::UniformsData>& uniforms);

    const gltf::Model& m_model;
    const Names& m_names;
    Notes& m_notes;
    TextureStage m_textures;
    std::map<std::string, BuiltMaterial> m_built;
};

} // namespace viewer
