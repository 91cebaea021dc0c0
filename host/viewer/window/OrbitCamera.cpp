/*
 * Turns mouse and key input into moves of the camera's scene node around a pivot node. Left drags
 * and arrows go through Turn to the base class's orbit code, while panning, zooming and framing
 * move the nodes directly. The pivot is the shared state: Pan carries it along, Zoom goes towards
 * it, Frame puts it in the middle of a box, and Reset returns it with the camera to the pose read
 * in the constructor.
 */
#include "OrbitCamera.h"

#include <OgreCamera.h>
#include <OgreViewport.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace viewer {

namespace {

constexpr int kKeyStep = 20;      // pixels of drag one arrow press stands for
constexpr float kZoomStep = 0.1f; // share of the distance one zoom key moves
constexpr float kFramedShare = 0.9f;

// Where the view axis passes closest to `point`: the camera keeps looking
// the same way when it starts to orbit around it.
Ogre::Vector3 OnViewAxis(const Ogre::SceneNode& camera, const Ogre::Vector3& point)
{
    const Ogre::Vector3 forward = camera.getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    // With the camera at the origin looking along -z, the point (3, 0, -10) gives (0, 0, -10). A
    // point beside or behind the camera is held to 0.001 ahead, so the pivot never falls on or
    // behind the camera.
    const float along = std::max(forward.dotProduct(point - camera.getPosition()), 1e-3f);
    return camera.getPosition() + forward * along;
}

OgreBites::MouseMotionEvent Motion(int dx, int dy)
{
    OgreBites::MouseMotionEvent motion{};
    motion.type = OgreBites::MOUSEMOTION;
    motion.xrel = dx;
    motion.yrel = dy;
    return motion;
}

} // namespace

OrbitCamera::OrbitCamera(Ogre::SceneManager* scene, Ogre::Camera* camera, const Ogre::AxisAlignedBox& shown)
    : OgreBites::CameraMan(camera->getParentSceneNode()), m_scene(scene), m_camera(camera)
{
    Ogre::SceneNode* node = camera->getParentSceneNode();
    // The pose is read before setStyle and setTarget, which place the camera by their own
    // defaults; the Reset at the end puts it back.
    m_startPosition = node->getPosition();
    m_startOrientation = node->getOrientation();
    // An empty or infinite box has no usable middle; a point one unit ahead of the camera stands
    // in, since the z axis points backwards.
    const Ogre::Vector3 middle = shown.isFinite() ? shown.getCenter() : m_startPosition - node->getOrientation().zAxis();
    m_startPivot = OnViewAxis(*node, middle);
    m_pivot = scene->getRootSceneNode()->createChildSceneNode("ViewerOrbitPivot", m_startPivot);
    setStyle(OgreBites::CS_ORBIT);
    setTarget(m_pivot);
    // Zooming out must not cut the far side of the scene off.
    camera->setFarClipDistance(camera->getFarClipDistance() * 8);
    Reset();
}

OrbitCamera::~OrbitCamera()
{
    // The pivot has a fixed name in the scene manager, so it must go before another OrbitCamera
    // can be made there; the scene manager has to outlive this object.
    m_scene->destroySceneNode(m_pivot);
}

void OrbitCamera::Reset()
{
    manualStop();
    m_pivot->setPosition(m_startPivot);
    mOffset = Ogre::Vector3::ZERO;
    // Tracking would keep turning the camera to the pivot by itself and override the orientation
    // set below.
    mCamera->setAutoTracking(false);
    mCamera->setPosition(m_startPosition);
    mCamera->setOrientation(m_startOrientation);
}

Ogre::Vector3 OrbitCamera::Pivot() const
{
    return m_pivot->getPosition();
}

void OrbitCamera::Frame(const Ogre::AxisAlignedBox& box)
{
    if (!box.isFinite() || box.isNull())
        return;
    const float radius = std::max(box.getHalfSize().length(), 1e-4f);
    // The narrower of the two view angles decides, so that the box also fits a window higher than
    // wide; the width's angle is approximated by scaling with the aspect ratio.
    const float halfAngle = std::min(m_camera->getFOVy().valueRadians(),
                                     m_camera->getFOVy().valueRadians() * m_camera->getAspectRatio()) / 2;
    // Distance at which the box's bounding sphere touches the view's edges, then a little further
    // back. A radius of 1 and a half angle of 30 degrees give 1 / 0.5 / 0.9, about 2.22.
    const float distance = radius / std::sin(halfAngle) / kFramedShare;
    const Ogre::Vector3 back = mCamera->getOrientation().zAxis();
    m_pivot->setPosition(box.getCenter());
    mOffset = Ogre::Vector3::ZERO;
    mCamera->setPosition(box.getCenter() + back * distance);
    // The clip range is only widened here, never narrowed, so what was visible before is not cut
    // off by framing something small.
    m_camera->setNearClipDistance(std::min(m_camera->getNearClipDistance(), distance * 0.01f));
    m_camera->setFarClipDistance(std::max(m_camera->getFarClipDistance(), (distance + radius) * 8));
}

void OrbitCamera::Turn(int dx, int dy)
{
    const bool orbiting = mOrbiting;
    // The base class turns only while mOrbiting is set, and an arrow key comes without a button
    // held. The old value is put back so that a key press neither starts nor ends a drag. The call
    // names CameraMan because the override would come back here without end.
    mOrbiting = true;
    CameraMan::mouseMoved(Motion(dx, dy));
    mOrbiting = orbiting;
}

// Moves camera and pivot along the picture's plane, faster the further
// the pivot lies.
void OrbitCamera::Pan(int dx, int dy)
{
    const float distance = (mCamera->getPosition() - m_pivot->getPosition()).length();
    // World size of one pixel at the pivot's distance: at distance 10, a 90 degree view and 600
    // pixels it is 20 / 600, so the pivot's surroundings keep up with the pointer. 600 also stands
    // in when there is no viewport.
    const float perPixel = 2 * distance * std::tan(m_camera->getFOVy().valueRadians() / 2) /
                           std::max(1.0f, float(m_camera->getViewport() ? m_camera->getViewport()->getActualHeight() : 600));
    const Ogre::Vector3 delta = mCamera->getOrientation() * Ogre::Vector3(-float(dx), float(dy), 0) * perPixel;
    mCamera->translate(delta, Ogre::Node::TS_PARENT);
    m_pivot->translate(delta, Ogre::Node::TS_PARENT);
}

void OrbitCamera::Zoom(float share)
{
    // A share of the way left, so a share of 0.1 takes distance 10 to 9 and -0.1 takes it to 11;
    // shares below 1 never reach the pivot.
    const Ogre::Vector3 toPivot = m_pivot->getPosition() - mCamera->getPosition();
    mCamera->translate(toPivot * share, Ogre::Node::TS_PARENT);
}

bool OrbitCamera::mousePressed(const OgreBites::MouseButtonEvent& evt)
{
    if (evt.button == OgreBites::BUTTON_LEFT) {
        mOrbiting = true;
    } else if (evt.button == OgreBites::BUTTON_RIGHT || evt.button == OgreBites::BUTTON_MIDDLE) {
        m_panning = true;
    }
    return false;
}

bool OrbitCamera::mouseReleased(const OgreBites::MouseButtonEvent& evt)
{
    if (evt.button == OgreBites::BUTTON_LEFT)
        mOrbiting = false;
    else
        m_panning = false;
    return false;
}

bool OrbitCamera::mouseMoved(const OgreBites::MouseMotionEvent& evt)
{
    if (mOrbiting)
        Turn(evt.xrel, evt.yrel);
    else if (m_panning)
        Pan(evt.xrel, evt.yrel);
    return false;
}

bool OrbitCamera::mouseWheelRolled(const OgreBites::MouseWheelEvent& evt)
{
    // The limit keeps a fast wheel from jumping onto or past the pivot: 3 notches give 0.3, 8 give
    // 0.5.
    Zoom(std::clamp(float(evt.y) * kZoomStep, -0.5f, 0.5f));
    return true;
}

bool OrbitCamera::keyPressed(const OgreBites::KeyboardEvent& evt)
{
    const bool shift = (evt.keysym.mod & OgreBites::KMOD_SHIFT) != 0;
    int dx = 0, dy = 0;
    switch (evt.keysym.sym) {
    case OgreBites::SDLK_LEFT: dx = -kKeyStep; break;
    case OgreBites::SDLK_RIGHT: dx = kKeyStep; break;
    case OgreBites::SDLK_UP: dy = -kKeyStep; break;
    case OgreBites::SDLK_DOWN: dy = kKeyStep; break;
    case '+': case '=': case OgreBites::SDLK_KP_PLUS: case OgreBites::SDLK_PAGEUP: Zoom(kZoomStep); return true;
    case '-': case OgreBites::SDLK_KP_MINUS: case OgreBites::SDLK_PAGEDOWN: Zoom(-kZoomStep); return true;
    default: return false;
    }
    if (shift)
        Pan(dx, dy);
    else
        Turn(dx, dy);
    return true;
}

} // namespace viewer
