// What the window writes over the scene, with the engine's own overlay
// (OGRE's Overlay component, in the trays of its application helpers and
// their media as Debian's OGRE ships them): in the lower left the figures
// of the last frames and of what is shown, in the upper right what the last
// click picked (node, layer, feature and the feature's properties).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class OverlaySystem;
class RenderWindow;
class SceneManager;
} // namespace Ogre

namespace OgreBites {
class ParamsPanel;
class TrayManager;
} // namespace OgreBites

namespace viewer {

// Name and value of each line of a panel.
using PanelLines = std::vector<std::pair<std::string, std::string>>;

class WindowPanels {
public:
    WindowPanels(Ogre::SceneManager* scene, Ogre::RenderWindow* window);
    ~WindowPanels();
    WindowPanels(const WindowPanels&) = delete;
    WindowPanels& operator=(const WindowPanels&) = delete;

    void ShowFigures(const PanelLines& lines);
    // Empty: the panel goes.
    void ShowSelection(const PanelLines& lines);

private:
    void Fill(OgreBites::ParamsPanel*& panel, const char* name, int corner, const PanelLines& lines);

    Ogre::SceneManager* m_scene;
    Ogre::RenderWindow* m_window;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    std::unique_ptr<OgreBites::TrayManager> m_trays;
    OgreBites::ParamsPanel* m_figures = nullptr;
    OgreBites::ParamsPanel* m_selection = nullptr;
};

} // namespace viewer
