// Images become named textures the first time a material uses them. An
// image wider or taller than the texture limit goes through the library's
// maximum-width texture path, so that it is reduced before the upload, and
// the pixels it decodes to are charged to the model's byte budget.
#pragma once

#include "Names.h"
#include "Notes.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <set>
#include <string>

namespace viewer {

struct ImageLimits {
    int maxSize = 8192;                  // the largest side of a texture
    gltf::ReadBudget* budget = nullptr;  // decoded pixels count against it
};

class TextureStage {
public:
    TextureStage(const gltf::Model& model, const Names& names, Notes& notes, const ImageLimits& limits)
        : m_model(model), m_names(names), m_notes(notes), m_limits(limits)
    {
    }

    // The texture's name; throws ViewerError when the engine cannot decode
    // the image, LoadError when its pixels pass the byte budget.
    std::string Ensure(const std::string& imageId);

private:
    bool Create(const std::string& name, const std::string& imageId, const gltf::Image& image);

    const gltf::Model& m_model;
    const Names& m_names;
    Notes& m_notes;
    ImageLimits m_limits;
    std::set<std::string> m_made;
};

} // namespace viewer
