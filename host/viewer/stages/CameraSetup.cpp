/*
 * Decides which camera the picture is taken with: one from the model file, or a view fitted to the
 * scene. The choice is "fit", "file" for the first node with a camera, or a node's id. Nodes are
 * searched first, and the fit is used when asked for or when "file" finds nothing; a named node
 * that is missing or has no camera ends in a ViewerError. One way in takes a single model, the
 * other several models that each have a base transform.
 */
#include "CameraSetup.h"

#include "ExitCodes.h"

#include "gltf/FittedView.h"
#include "gltf/Framing.h"
#include "gltf/LoadError.h"
#include "gltf/SinglePrecision.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace viewer {

namespace {

std::vector<gltf::Vector3> PointsToFrame(const gltf::Model& model, const gltf::ScenePose& pose)
{
    return gltf::FramePoints(model, pose.placed, pose.worlds);
}

void UseFileCamera(const gltf::Model& model, const gltf::PlacedNode& placed, Ogre::Camera& camera,
                   Ogre::SceneNode& node)
{
    // The node must name a camera the model has, as the result of Find is dereferenced at once.
    const gltf::Camera& source = *model.cameras.Find(placed.node->camera);
    // Checked before any setter runs, so a refused camera changes nothing.
    if (!gltf::FitsSinglePrecision(placed.world))
        throw ViewerError(kExitInput, model.path + ": camera node " + gltf::Quote(placed.node->id) +
                                          " is placed by a transform beyond single precision");
    if (source.type == "orthographic") {
        camera.setProjectionType(Ogre::PT_ORTHOGRAPHIC);
        // OGRE wants the full width and height, while xmag and ymag reach from the centre to the
        // edge: an xmag of 2 gives a window 4 wide.
        camera.setOrthoWindow(float(2 * source.xmag), float(2 * source.ymag));
    } else {
        camera.setProjectionType(Ogre::PT_PERSPECTIVE);
        camera.setFOVy(Ogre::Radian(float(source.yfov)));
        // Without a ratio in the file the camera's automatic setting is left alone, and the
        // image's shape decides.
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
    // Columns 0 to 2 are the node's axes, scaled by its transform. The quaternion needs unit axes,
    // so the scale is taken out: (0, 2, 0) becomes (0, 1, 0).
    for (int c = 0; c < 3; ++c)
        axes[c] = Ogre::Vector3(float(m[c * 4]), float(m[c * 4 + 1]), float(m[c * 4 + 2])).normalisedCopy();
    node.setPosition(float(m[12]), float(m[13]), float(m[14]));
    node.setOrientation(Ogre::Quaternion(axes[0], axes[1], axes[2]));
}

// The node `choice` names ("file": the first with a camera); throws for a
// named node without camera.
const gltf::PlacedNode* CameraNode(const gltf::ScenePose& pose, const std::string& choice)
{
    for (const gltf::PlacedNode& p : pose.placed) {
        // "file" is matched first, so it never stands for a node of that id.
        const bool wanted = choice == "file" ? !p.node->camera.empty() : p.node->id == choice;
        if (!wanted)
            continue;
        if (p.node->camera.empty())
            throw ViewerError(kExitUsage, "node \"" + choice + "\" has no camera");
        return &p;
    }
    return nullptr;
}

// Returns only for "file", after a note; callers then go on to the fit. A named node throws
// instead, since the user asked for that one.
void NoCameraFound(const std::string& choice, Notes& notes)
{
    if (choice != "file")
        throw ViewerError(kExitUsage, "the scene has no node \"" + choice + "\"");
    notes.Say("the file has no camera in its scene; fitting the view to the scene");
}

void ChooseCamera(const gltf::Model& model, const gltf::ScenePose& pose, const std::string& choice,
                  HostEngine& engine, Notes& notes, const gltf::ViewRequest& request)
{
    if (choice != "fit") {
        if (const gltf::PlacedNode* node = CameraNode(pose, choice)) {
            UseFileCamera(model, *node, *engine.Camera(), *engine.CameraNode());
            return;
        }
        NoCameraFound(choice, notes);
    }
    FrameScenePoints(PointsToFrame(model, pose), engine, model.path, request);
}

} // namespace

prepare::ViewState SetUpCamera(const gltf::Model& model, const gltf::ScenePose& pose, const std::string& choice,
                               HostEngine& engine, Notes& notes, const gltf::ViewRequest& request)
{
    ChooseCamera(model, pose, choice, engine, notes, request);
    // Read after the camera is chosen; this also gives an automatic aspect ratio its value.
    return CurrentView(engine);
}

// Models are tried in order and the first match wins. A named node without a camera throws at
// once, before later models are looked at. False means that no model matched and that camera and
// node are untouched.
bool PlaceAtModelCamera(const std::deque<SceneModel>& models, const std::string& choice, Ogre::Camera& camera,
                        Ogre::SceneNode& node)
{
    for (const SceneModel& m : models) {
        const gltf::PlacedNode* found = CameraNode(*m.pose, choice);
        if (!found)
            continue;
        // Works on a copy, so the model's pose keeps the node's transform within its own model.
        gltf::PlacedNode placed = *found;
        // The node's own transform applies first, then the model's base. The single precision
        // check in UseFileCamera therefore sees the combined result.
        placed.world = gltf::Multiply(m.base, found->world);
        UseFileCamera(m.model, placed, camera, node);
        return true;
    }
    return false;
}

prepare::ViewState SetUpCamera(const std::deque<SceneModel>& models, const std::vector<gltf::Vector3>& fitPoints,
                               const std::string& choice, HostEngine& engine, Notes& notes, const std::string& file,
                               const gltf::ViewRequest& request)
{
    if (choice != "fit") {
        if (PlaceAtModelCamera(models, choice, *engine.Camera(), *engine.CameraNode()))
            return CurrentView(engine);
        NoCameraFound(choice, notes);
    }
    // `fitPoints` matter only here, and must already be in the scene's coordinates, as no base is
    // applied to them.
    return FrameScenePoints(fitPoints, engine, file, request);
}

} // namespace viewer
