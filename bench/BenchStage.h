// A scene manager of its own for one benchmark path, with a camera like the
// main one's, so that no frame walks another path's nodes; a frame shows a
// stage by giving the viewport the stage's camera.
#pragma once

#include <string>

namespace Ogre {
class Camera;
class SceneManager;
}

namespace vexabench {

struct Stage {
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
};

// A new scene manager of that name, its camera on +Z looking at the origin.
Stage NewStage(const std::string& name);

} // namespace vexabench
