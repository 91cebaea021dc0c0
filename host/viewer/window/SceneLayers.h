// The layers of the shown scene, in the order they were made, for the
// window's number keys; each switched through the library as a host does.
#pragma once

#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
} // namespace Ogre

namespace viewer {

class SceneLayers {
public:
    explicit SceneLayers(Ogre::SceneManager* scene);

    const std::vector<std::string>& Paths() const { return m_paths; }

    // Shows or hides layer `index` (from 0) by turns; false past the last.
    bool Toggle(size_t index);
    // Hides the layer of that path; false when no layer has it.
    bool Hide(const std::string& path);
    // The layers built anew (another moment of morphing content) are shown
    // or hidden as they were.
    void ShowAsBefore();

private:
    bool Set(size_t index, bool visible);

    std::vector<std::string> m_paths;
    std::vector<bool> m_visible;
};

} // namespace viewer
