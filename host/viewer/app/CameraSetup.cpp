/*
 * Places the engine's camera and sets its projection, either around the scene's bounds or from a
 * camera in the file. SetUpCamera makes the choice: Fit works from a sphere around the bounds,
 * UseFileCamera copies the lens and the world matrix of a placed node. Both write to the same
 * camera and camera node of the HostEngine.
 */
#include "CameraSetup.h"

#include "ExitCodes.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

constexpr float kFitFovY = 0.7853982f; // 45 degrees
// The fitted view looks from the front right, a little above.
const Ogre::Vector3 kFitDirection = Ogre::Vector3(0.9f, 0.75f, 1.3f).normalisedCopy();

void Fit(const gltf::Model& model, const std::vector<gltf::PlacedNode>& placed, HostEngine& engine)
{
    Ogre::Camera& camera = *engine.Camera();
    camera.setProjectionType(Ogre::PT_PERSPECTIVE);
    camera.setFOVy(Ogre::Radian(kFitFovY));
    std::array<double, 3> lo{}, hi{};
    Ogre::Vector3 centre(0, 0, 0);
    float radius = 1;
    // Without bounds the view is fitted to a sphere of radius 1 at the origin.
    if (gltf::SceneBounds(model, placed, lo, hi)) {
        centre = Ogre::Vector3(float((lo[0] + hi[0]) / 2), float((lo[1] + hi[1]) / 2), float((lo[2] + hi[2]) / 2));
        // Half the box's diagonal, so the sphere holds every corner: a 2 x 2 x 1 box gives 1.5.
        // The lower limit keeps the distance and the clip range above zero for a scene that is a
        // single point.
        radius = std::max(1e-4f, 0.5f * float(std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) +
                                                       (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                                       (hi[2] - lo[2]) * (hi[2] - lo[2]))));
    }
    const float aspect = float(engine.Width()) / float(engine.Height());
    // The narrower of the vertical and horizontal half angles, so that a tall picture does not cut
    // the sides: at aspect 0.5 it is about 11.7 degrees instead of 22.5.
    const float halfFov = std::min(kFitFovY / 2, std::atan(std::tan(kFitFovY / 2) * aspect));
    // Sine, not tangent, because the edge of the view touches the sphere's side. Radius 1 at 22.5
    // degrees gives about 2.67, with 2 percent of margin; the clip planes then lie near 1.17 and
    // 4.17.
    const float distance = radius / std::sin(halfFov) * 1.02f;
    camera.setNearClipDistance(std::max(distance - radius * 1.5f, distance * 0.001f));
    camera.setFarClipDistance(distance + radius * 1.5f);
    Ogre::SceneNode& node = *engine.CameraNode();
    node.setPosition(centre + kFitDirection * distance);
    node.setOrientation(Ogre::Quaternion::IDENTITY);
    // Up stays up: no roll around the line of sight.
    node.setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
    node.lookAt(centre, Ogre::Node::TS_WORLD);
}

void UseFileCamera(const gltf::Model& model, const gltf::PlacedNode& placed, HostEngine& engine)
{
    const gltf::Camera& source = *model.cameras.Find(placed.node->camera);
    Ogre::Camera& camera = *engine.Camera();
    if (source.type == "orthographic") {
        camera.setProjectionType(Ogre::PT_ORTHOGRAPHIC);
        // glTF gives half the extents and OGRE takes the full ones: an xmag of 5 makes a window 10
        // wide.
        camera.setOrthoWindow(float(2 * source.xmag), float(2 * source.ymag));
    } else {
        camera.setProjectionType(Ogre::PT_PERSPECTIVE);
        camera.setFOVy(Ogre::Radian(float(source.yfov)));
        if (source.aspectRatio > 0) {
            camera.setAutoAspectRatio(false);
            camera.setAspectRatio(float(source.aspectRatio));
        }
    }
    camera.setNearClipDistance(float(source.znear));
    camera.setFarClipDistance(float(source.zfar));
    // glTF cameras look down their -Z with +Y up, as OGRE's do.
    const gltf::Matrix& m = placed.world;
    Ogre::Vector3 axes[3];
    // The matrix is stored by columns, the first three being the node's axes. Normalising drops
    // their scale, which a rotation cannot hold.
    for (int c = 0; c < 3; ++c)
        axes[c] = Ogre::Vector3(float(m[c * 4]), float(m[c * 4 + 1]), float(m[c * 4 + 2])).normalisedCopy();
    Ogre::SceneNode& node = *engine.CameraNode();
    node.setPosition(float(m[12]), float(m[13]), float(m[14]));
    node.setOrientation(Ogre::Quaternion(axes[0], axes[1], axes[2]));
}

} // namespace

void SetUpCamera(const gltf::Model& model, const std::vector<gltf::PlacedNode>& placed, const std::string& choice,
                 HostEngine& engine, Notes& notes)
{
    if (choice == "fit") {
        Fit(model, placed, engine);
        return;
    }
    for (const gltf::PlacedNode& p : placed) {
        const bool wanted = choice == "file" ? !p.node->camera.empty() : p.node->id == choice;
        if (!wanted)
            continue;
        // Only a node chosen by id can get here without a camera, since "file" matches just those
        // that have one.
        if (p.node->camera.empty())
            throw ViewerError(kExitUsage, "node \"" + choice + "\" has no camera");
        UseFileCamera(model, p, engine);
        return;
    }
    // Nothing matched: an unknown id is an error, while "file" falls back to the fitted view.
    if (choice != "file")
        throw ViewerError(kExitUsage, "the scene has no node \"" + choice + "\"");
    notes.Say("the file has no camera in its scene; fitting the view to the scene");
    Fit(model, placed, engine);
}

} // namespace viewer
