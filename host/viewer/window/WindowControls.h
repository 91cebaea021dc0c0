// What the window does with its input: the orbit camera's mouse and keys,
// a click (a press and release without a drag) selects, and the viewer's
// own keys: F frames, R resets, 1-9 toggle layers, H hides the selection's
// layer, S asks for a screenshot, space plays or pauses the animations,
// Escape quits.
#pragma once

#include "OrbitCamera.h"
#include "SceneLayers.h"
#include "Selection.h"

#include <OGRE/Bites/OgreInput.h>

#include <functional>

namespace viewer {

class WindowControls : public OgreBites::InputListener {
public:
    // `sceneBounds` gives what F frames without a selection.
    WindowControls(OrbitCamera& orbit, Selection& selection, SceneLayers& layers,
                   std::function<Ogre::AxisAlignedBox()> sceneBounds);

    bool keyPressed(const OgreBites::KeyboardEvent& evt) override;
    bool mousePressed(const OgreBites::MouseButtonEvent& evt) override;
    bool mouseReleased(const OgreBites::MouseButtonEvent& evt) override;
    bool mouseMoved(const OgreBites::MouseMotionEvent& evt) override;
    bool mouseWheelRolled(const OgreBites::MouseWheelEvent& evt) override;

    bool QuitAsked() const { return m_quit; }
    // True once for each S pressed.
    bool TakeScreenshotRequest();
    // True once for each space pressed.
    bool TakePlayRequest();

private:
    bool ViewerKey(int key);
    void HideSelectedLayer();

    OrbitCamera& m_orbit;
    Selection& m_selection;
    SceneLayers& m_layers;
    std::function<Ogre::AxisAlignedBox()> m_sceneBounds;
    bool m_quit = false;
    int m_screenshots = 0;
    int m_playToggles = 0;
    bool m_pressed = false;
    int m_pressX = 0, m_pressY = 0;
    int m_travel = 0; // pixels the pointer moved since the press
};

} // namespace viewer
