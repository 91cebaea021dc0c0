// A host's open options as the viewer's stages take them.
#pragma once

#include <VexaGltfScene/GltfScene.h>

#include "stages/Options.h"

#include <optional>
#include <set>
#include <string>

namespace vexascene {

viewer::Options ViewerOptionsOf(const std::string& input, const vexa::SceneOpenOptions& options);

// What is wrong with a picture's view (its size, its side, an eye without
// a target); empty when nothing is, or there is none.
std::string PictureFault(const std::optional<vexa::ScenePictureView>& picture);

std::set<std::string> OwnMaterialLayersOf(const vexa::SceneOpenOptions& options);

} // namespace vexascene
