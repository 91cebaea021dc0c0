// The view a picture will be taken with, known before its content is
// built: the camera fitted to the points to frame, from the picture's side
// or placed by hand, as the host's camera will be fitted to the same
// points. What a build fixes for the view (a point cloud's point sizes)
// is then what the picture shows.
#pragma once

#include "stages/Options.h"

#include "gltf/Transforms.h"
#include "prepare/SemanticValues.h"

#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
}

namespace vexascene {

// The picture's size and view as the options hold them (ViewerOptionsOf);
// on a camera of the scene's own, made and taken out again. Throws
// ViewerError naming the input when that view lies beyond single precision.
prepare::ViewState PictureViewOf(Ogre::SceneManager& scene, const std::vector<gltf::Vector3>& points,
                                 const viewer::Options& picture);

} // namespace vexascene
