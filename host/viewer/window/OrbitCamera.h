// The window's camera: the engine's own camera controller (OgreBites'
// CameraMan) in orbit style around the middle of what is shown, from the
// view the PNG mode would take; the usual keys beside the mouse.
#pragma once

#include <OGRE/Bites/OgreCameraMan.h>
#include <OgreAxisAlignedBox.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Ogre {
class Camera;
class SceneManager;
} // namespace Ogre

namespace viewer {

class OrbitCamera : public OgreBites::CameraMan {
public:
    // `cameraNode` carries `camera`, placed as the first picture shows it;
    // the orbit turns around the middle of `shown` seen along the view.
    OrbitCamera(Ogre::SceneManager* scene, Ogre::Camera* camera, const Ogre::AxisAlignedBox& shown);
    ~OrbitCamera() override;

    // Left drag turns, right drag pans (middle too), the wheel zooms.
    bool mousePressed(const OgreBites::MouseButtonEvent& evt) override;
    bool mouseReleased(const OgreBites::MouseButtonEvent& evt) override;
    bool mouseMoved(const OgreBites::MouseMotionEvent& evt) override;
    bool mouseWheelRolled(const OgreBites::MouseWheelEvent& evt) override;
    // Arrows turn (with Shift they pan), + and - (or Page Up and Down) zoom.
    bool keyPressed(const OgreBites::KeyboardEvent& evt) override;

    // Looks at the middle of `box` from the current side, the box filling
    // most of the view.
    void Frame(const Ogre::AxisAlignedBox& box);
    // Back to the first view.
    void Reset();

    // The point the camera looks at and turns around.
    Ogre::Vector3 Pivot() const;

private:
    void Turn(int dx, int dy);
    void Pan(int dx, int dy);
    void Zoom(float share);

    Ogre::SceneManager* m_scene;
    Ogre::Camera* m_camera;
    Ogre::SceneNode* m_pivot;
    Ogre::Vector3 m_startPosition;
    Ogre::Quaternion m_startOrientation;
    Ogre::Vector3 m_startPivot;
    bool m_panning = false;
};

} // namespace viewer
