// Failures of the viewer's stages as the scene library reports them: a
// kind a host can act on and the one-line message.
#pragma once

#include <VexaGltfScene/GltfScene.h>

namespace vexascene {

// The result for the exception being handled; call inside a catch block.
vexa::SceneResult ResultOfCurrentException();

vexa::SceneResult Failure(vexa::SceneErrorKind kind, const std::string& message);

} // namespace vexascene
