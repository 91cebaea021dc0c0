// A host's open options as the viewer's stages take them.
#pragma once

#include <VexaGltfScene/GltfScene.h>

#include "stages/Options.h"

#include <set>
#include <string>

namespace vexascene {

viewer::Options ViewerOptionsOf(const std::string& input, const vexa::SceneOpenOptions& options);

std::set<std::string> OwnMaterialLayersOf(const vexa::SceneOpenOptions& options);

} // namespace vexascene
