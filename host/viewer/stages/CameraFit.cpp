/*
 * Places an OGRE camera so that a set of points fills the image, and reads back the matrices it
 * will draw with. The points go through a fit in double precision, a check that the result
 * survives single precision, and only then to the camera and its node. The view is read last,
 * because it reflects whatever the camera and node hold at that moment. The variants for the
 * engine pass its own camera, node and image size to the same steps.
 */
#include "CameraFit.h"

#include "ExitCodes.h"

#include "gltf/FittedView.h"
#include "gltf/SinglePrecision.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <algorithm>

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
    // Fitting in a float is not enough: 1e20 does, but its square, 1e40, is past the largest
    // float, about 3.4e38.
    const bool fits = gltf::FitsSquaredInSinglePrecision(view.position[0]) &&
                      gltf::FitsSquaredInSinglePrecision(view.position[1]) &&
                      gltf::FitsSquaredInSinglePrecision(view.position[2]) &&
                      gltf::FitsSquaredInSinglePrecision(view.nearClip) && gltf::FitsSquaredInSinglePrecision(view.farClip);
    if (!fits)
        throw ViewerError(kExitInput, file + ": a view taking it in lies beyond single precision");
}
// The check comes before the first setter, so a view that is refused leaves camera and node as
// they were.
void Fit(const std::vector<gltf::Vector3>& points, Ogre::Camera& camera, Ogre::SceneNode& node, int width, int height,
         const std::string& file, const gltf::ViewRequest& request)
{
    // The division is done in doubles: 800 x 600 gives 1.333, where integers would give 1. The
    // height must not be 0.
    const gltf::FittedView view = gltf::FitViewToPoints(points, double(width) / double(height), request);
    RequireViewInSinglePrecision(view, file);
    camera.setProjectionType(Ogre::PT_PERSPECTIVE);
    camera.setFOVy(Ogre::Radian(float(view.fovY)));
    camera.setNearClipDistance(float(view.nearClip));
    camera.setFarClipDistance(float(view.farClip));
    // With a fixed yaw axis OGRE yaws a node about that axis instead of the node's own Y.
    node.setFixedYawAxis(false);
    node.setPosition(ToOgre(view.position));
    // The three vectors become the node's X, Y and Z axes. An OGRE camera looks down its -Z, so
    // the third is the direction backwards.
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
    // One coordinate out of range drops the whole point.
    points.erase(std::remove_if(points.begin(), points.end(),
                                [](const gltf::Vector3& p) {
                                    return !gltf::FitsSinglePrecision(p[0]) || !gltf::FitsSinglePrecision(p[1]) ||
                                           !gltf::FitsSinglePrecision(p[2]);
                                }),
                 points.end());
    // Two opposite corners are enough to frame a box, and the fit never gets an empty list.
    if (points.empty())
        points = {{-1, -1, -1}, {1, 1, 1}};
    return points;
}
gltf::Matrix FromOgre(const Ogre::Matrix4& m)
{
    gltf::Matrix out{};
    // OGRE's matrix is indexed by row, then column, so the translation in m[0][3] goes to out[12].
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
} // namespace

prepare::ViewState ViewOfCamera(Ogre::Camera& camera, int width, int height)
{
    // A camera with a ratio of its own, such as one set from a file, keeps it. The test on height
    // avoids a division by zero.
    if (camera.getAutoAspectRatio() && height > 0)
        camera.setAspectRatio(float(width) / float(height));
    prepare::ViewState view;
    view.view = FromOgre(camera.getViewMatrix());
    // This projection has the depth range of the render system in use, so host-computed uniforms
    // agree with what is drawn.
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
    // Takes effect only when both are given; a position or a target alone leaves the request
    // unplaced.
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
    // Only an empty list is replaced here. Unlike FrameScenePoints, this drops no point, so one
    // far out widens the view and may make the check throw.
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
    // Read after the fit, with the same width and height, so the matrices match the view just set.
    return ViewOfCamera(camera, width, height);
}
} // namespace viewer
