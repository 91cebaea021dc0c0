/*
 * Turns input events into camera moves, selections and requests. Keys are offered to the viewer's
 * own commands first and reach the orbit camera only if none takes them, while mouse events go to
 * the camera as well as to the click test. Quitting, screenshots and playback are only noted here,
 * and the caller collects them when it is ready.
 */
#include "WindowControls.h"

#include <cstdlib>
#include <iostream>

namespace viewer {

namespace {

constexpr int kClickTravel = 4; // a press and release further apart is a drag

} // namespace

WindowControls::WindowControls(OrbitCamera& orbit, Selection& selection, SceneLayers& layers,
                               std::function<Ogre::AxisAlignedBox()> sceneBounds)
    : m_orbit(orbit), m_selection(selection), m_layers(layers), m_sceneBounds(std::move(sceneBounds))
{
}

bool WindowControls::TakeScreenshotRequest()
{
    // Presses are counted rather than flagged, so three presses between two frames give true three
    // times, then false.
    if (m_screenshots == 0)
        return false;
    --m_screenshots;
    return true;
}

bool WindowControls::TakePlayRequest()
{
    if (m_playToggles == 0)
        return false;
    --m_playToggles;
    return true;
}

void WindowControls::HideSelectedLayer()
{
    const PickHit& hit = m_selection.Current();
    if (!hit.hit || hit.layer.empty() || !m_layers.Hide(hit.layer)) {
        std::cerr << "vexa-gltf-view: nothing selected on a layer to hide\n";
        return;
    }
    // The layer's path is read through a reference into the selection, so clearing comes after the
    // last use of it.
    m_selection.Clear();
}

bool WindowControls::ViewerKey(int key)
{
    switch (key) {
    case OgreBites::SDLK_ESCAPE: m_quit = true; return true;
    case 'f': {
        const Ogre::AxisAlignedBox selected = m_selection.Bounds();
        // A null box means nothing is selected, and the whole scene is framed instead.
        m_orbit.Frame(selected.isNull() ? m_sceneBounds() : selected);
        return true;
    }
    case 'r': m_orbit.Reset(); return true;
    case 'h': HideSelectedLayer(); return true;
    case 's': ++m_screenshots; return true;
    case OgreBites::SDLK_SPACE: ++m_playToggles; return true;
    default: break;
    }
    if (key >= '1' && key <= '9') {
        // Key '1' is layer index 0 and '9' is index 8. A key without a layer still counts as
        // handled.
        if (!m_layers.Toggle(size_t(key - '1')))
            std::cerr << "vexa-gltf-view: no layer " << char(key) << " (the scene has " << m_layers.Paths().size()
                      << ")\n";
        return true;
    }
    return false;
}

bool WindowControls::keyPressed(const OgreBites::KeyboardEvent& evt)
{
    return ViewerKey(evt.keysym.sym) || m_orbit.keyPressed(evt);
}

bool WindowControls::mousePressed(const OgreBites::MouseButtonEvent& evt)
{
    if (evt.button == OgreBites::BUTTON_LEFT) {
        m_pressed = true;
        m_pressX = evt.x;
        m_pressY = evt.y;
        m_travel = 0;
    }
    return m_orbit.mousePressed(evt);
}

bool WindowControls::mouseReleased(const OgreBites::MouseButtonEvent& evt)
{
    if (evt.button == OgreBites::BUTTON_LEFT && m_pressed) {
        m_pressed = false;
        // Travel sums every movement, not the distance between the ends: 3 pixels right and 3 back
        // make 6, which is over 4 and so a drag.
        if (m_travel <= kClickTravel)
            m_selection.PickAt(evt.x, evt.y);
    }
    return m_orbit.mouseReleased(evt);
}

bool WindowControls::mouseMoved(const OgreBites::MouseMotionEvent& evt)
{
    if (m_pressed)
        m_travel += std::abs(evt.xrel) + std::abs(evt.yrel);
    return m_orbit.mouseMoved(evt);
}

bool WindowControls::mouseWheelRolled(const OgreBites::MouseWheelEvent& evt)
{
    return m_orbit.mouseWheelRolled(evt);
}

} // namespace viewer
