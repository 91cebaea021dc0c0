// The corners of the box around what the scene shows now (its entities and
// manual objects, as last placed), in the scene's frame; empty when it
// shows nothing. The flight's camera takes its near clip from them.
#pragma once

#include <array>
#include <vector>

namespace Ogre {
class SceneManager;
} // namespace Ogre

namespace viewer {

std::vector<std::array<double, 3>> ShownBoundsCorners(Ogre::SceneManager& scene);

} // namespace viewer
