// Images become named textures the first time a material uses them.
#pragma once

#include "Names.h"

#include "gltf/Model.h"

#include <set>
#include <string>

namespace viewer {

class TextureStage {
public:
    TextureStage(const gltf::Model& model, const Names& names) : m_model(model), m_names(names) {}

    // The texture's name; throws ViewerError when the engine cannot decode
    // the image.
    std::string Ensure(const std::string& imageId);

private:
    const gltf::Model& m_model;
    const Names& m_names;
    std::set<std::string> m_made;
};

} // namespace viewer
