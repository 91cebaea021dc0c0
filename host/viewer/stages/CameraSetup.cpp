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

Ogre::Vector3 ToOgre(const gltf::Vector3& v)
{
    return Ogre::Vector3(float(v[0]), float(v[1]), float(v[2]));
}

// The engine squares the camera's distances in single precision (to cull
// and to sort); a view that cannot survive that is the file's fault.
void RequireViewInSinglePrecision(const gltf::FittedView& view, const std::string& file)
{
    const bool fits = gltf::FitsSquaredInSinglePrecision(view.position[0]) &&
                      gltf::FitsSquaredInSinglePrecision(view.position[1]) &&
                      gltf::FitsSquaredInSinglePrecision(view.position[2]) &&
                      gltf::FitsSquaredInSinglePrecision(view.nearClip) && gltf::FitsSquaredInSinglePrecision(view.farClip);
    if (!fits)
        throw ViewerError(kExitInput, file + ": a view taking it in lies beyond single precision");
}

void Fit(const std::vector<gltf::Vector3>& points, Ogre::Camera& camera, Ogre::SceneNode& node, int width, int height,
         const std::string& file, const gltf::ViewRequest& request)
{
    const gltf::FittedView view = gltf::FitViewToPoints(points, double(width) / double(height), request);
    RequireViewInSinglePrecision(view, file);
    camera.setProjectionType(Ogre::PT_PERSPECTIVE);
    camera.setFOVy(Ogre::Radian(float(view.fovY)));
    camera.setNearClipDistance(float(view.nearClip));
    camera.setFarClipDistance(float(view.farClip));
    node.setFixedYawAxis(false);
    node.setPosition(ToOgre(view.position));
    node.setOrientation(Ogre::Quaternion(ToOgre(view.right), ToOgre(view.up), ToOgre(view.back)));
}

void Fit(const std::vector<gltf::Vector3>& points, HostEngine& engine, const std::string& file,
         const gltf::ViewRequest& request)
{
    Fit(points, *engine.Camera(), *engine.CameraNode(), engine.Width(), engine.Height(), file, request);
}

// Points the engine cannot hold in single precision cannot be framed.
std::vector<gltf::Vector3> FramablePoints(std::vector<gltf::Vector3> points)
{
    points.erase(std::remove_if(points.begin(), points.end(),
                                [](const gltf::Vector3& p) {
                                    return !gltf::FitsSinglePrecision(p[0]) || !gltf::FitsSinglePrecision(p[1]) ||
                                           !gltf::FitsSinglePrecision(p[2]);
                                }),
                 points.end());
    if (points.empty())
        points = {{-1, -1, -1}, {1, 1, 1}};
    return points;
}

std::vector<gltf::Vector3> PointsToFrame(const gltf::Model& model, const gltf::ScenePose& pose)
{
    return FramablePoints(gltf::FramePoints(model, pose.placed, pose.worlds));
}

void UseFileCamera(const gltf::Model& model, const gltf::PlacedNode& placed, Ogre::Camera& camera,
                   Ogre::SceneNode& node)
{
    const gltf::Camera& source = *model.cameras.Find(placed.node->camera);
    if (!gltf::FitsSinglePrecision(placed.world))
        throw ViewerError(kExitInput, model.path + ": camera node " + gltf::Quote(placed.node->id) +
                                          " is placed by a transform beyond single precision");
    if (source.type == "orthographic") {
        camera.setProjectionType(Ogre::PT_ORTHOGRAPHIC);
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
    for (int c = 0; c < 3; ++c)
        axes[c] = Ogre::Vector3(float(m[c * 4]), float(m[c * 4 + 1]), float(m[c * 4 + 2])).normalisedCopy();
    node.setPosition(float(m[12]), float(m[13]), float(m[14]));
    node.setOrientation(Ogre::Quaternion(axes[0], axes[1], axes[2]));
}

gltf::Matrix FromOgre(const Ogre::Matrix4& m)
{
    gltf::Matrix out{};
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c)
            out[c * 4 + r] = m[r][c];
    return out;
}

// The matrices the engine will draw with, taken before the frame: the
// viewport sets an automatic aspect ratio only when it renders.
prepare::ViewState ViewOf(HostEngine& engine)
{
    return ViewOfCamera(*engine.Camera(), engine.Width(), engine.Height());
}

// The node `choice` names ("file": the first with a camera); throws for a
// named node without camera.
const gltf::PlacedNode* CameraNode(const gltf::ScenePose& pose, const std::string& choice)
{
    for (const gltf::PlacedNode& p : pose.placed) {
        const bool wanted = choice == "file" ? !p.node->camera.empty() : p.node->id == choice;
        if (!wanted)
            continue;
        if (p.node->camera.empty())
            throw ViewerError(kExitUsage, "node \"" + choice + "\" has no camera");
        return &p;
    }
    return nullptr;
}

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
    Fit(PointsToFrame(model, pose), engine, model.path, request);
}

} // namespace

prepare::ViewState ViewOfCamera(Ogre::Camera& camera, int width, int height)
{
    if (camera.getAutoAspectRatio() && height > 0)
        camera.setAspectRatio(float(width) / float(height));
    prepare::ViewState view;
    view.view = FromOgre(camera.getViewMatrix());
    view.projection = FromOgre(camera.getProjectionMatrixWithRSDepth());
    view.width = width;
    view.height = height;
    return view;
}

prepare::ViewState CurrentView(HostEngine& engine)
{
    return ViewOf(engine);
}

gltf::ViewRequest ViewRequestOf(const Options& options)
{
    gltf::ViewRequest request;
    if (!options.view.empty())
        gltf::NamedView(options.view, request);
    if (options.cameraPosition && options.cameraTarget) {
        request.placed = true;
        request.eye = *options.cameraPosition;
        request.target = *options.cameraTarget;
    }
    return request;
}

prepare::ViewState FitCameraToPoints(const std::vector<gltf::Vector3>& points, HostEngine& engine,
                                     const std::string& file, const gltf::ViewRequest& request)
{
    Fit(points.empty() ? std::vector<gltf::Vector3>{{-1, -1, -1}, {1, 1, 1}} : points, engine, file, request);
    return ViewOf(engine);
}

prepare::ViewState FrameScenePoints(const std::vector<gltf::Vector3>& points, HostEngine& engine,
                                    const std::string& file, const gltf::ViewRequest& request)
{
    Fit(FramablePoints(points), engine, file, request);
    return ViewOf(engine);
}

prepare::ViewState FrameScenePoints(const std::vector<gltf::Vector3>& points, Ogre::Camera& camera,
                                    Ogre::SceneNode& node, int width, int height, const std::string& file,
                                    const gltf::ViewRequest& request)
{
    Fit(FramablePoints(points), camera, node, width, height, file, request);
    return ViewOfCamera(camera, width, height);
}

prepare::ViewState SetUpCamera(const gltf::Model& model, const gltf::ScenePose& pose, const std::string& choice,
                               HostEngine& engine, Notes& notes, const gltf::ViewRequest& request)
{
    ChooseCamera(model, pose, choice, engine, notes, request);
    return ViewOf(engine);
}

bool PlaceAtModelCamera(const std::deque<SceneModel>& models, const std::string& choice, Ogre::Camera& camera,
                        Ogre::SceneNode& node)
{
    for (const SceneModel& m : models) {
        const gltf::PlacedNode* found = CameraNode(*m.pose, choice);
        if (!found)
            continue;
        gltf::PlacedNode placed = *found;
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
            return ViewOf(engine);
        NoCameraFound(choice, notes);
    }
    return FrameScenePoints(fitPoints, engine, file, request);
}

} // namespace viewer
