// KHR_techniques_webgl, the glTF 2.0 form of 1.0 techniques: its shaders,
// programs and techniques become the 1.0 model's own, and a material that
// names one becomes a 1.0 material of that technique with its values, so
// that such files take exactly the path of 1.0 files. Render states, which
// the extension leaves to the material, come from alphaMode and doubleSided.
#pragma once

#include "ModelWriter.h"

#include <tiny_gltf.h>

#include <map>
#include <string>

namespace gltf2 {

class WebglTechniques {
public:
    WebglTechniques(const tinygltf::Model& document, ModelWriter& writer, std::string file);

    // True when the material (an index; -1 none) names a technique.
    bool Describes(int material) const;

    // The 1.0 material id of a material that Describes.
    std::string MaterialFor(int material);

private:
    std::string EnsureShader(int index);
    std::string EnsureProgram(int index);
    std::string EnsureTechnique(int index, const tinygltf::Material& material);

    const tinygltf::Model& m_document;
    ModelWriter& m_writer;
    std::string m_file;
    gltf::Json m_extension;
    std::map<int, std::string> m_materials;
};

} // namespace gltf2
