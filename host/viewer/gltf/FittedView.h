// Where the viewer's fitted view stands to take in a set of points: from the
// front right, a little above, with the points filling 90 % of the image
// along the side they reach first. Computed without the engine, so that the
// engine's camera and anything that must know beforehand what the picture
// shows (the tiles a tileset draws) use the same view.
#pragma once

#include "Transforms.h"

#include <string>
#include <vector>

namespace gltf {

constexpr double kFittedFovY = 0.7853981633974483; // 45 degrees

struct FittedView {
    // The camera's axes: it looks down -back with `up` up.
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 back{0, 0, 1};
    Vector3 position{0, 0, 0};
    double fovY = kFittedFovY;
    double aspect = 1; // width / height
    double nearClip = 1;
    double farClip = 100;
};

// From where the view is taken. By default from the front right, a little
// above; `back` points from the content towards the camera (any length) and
// `upHint` is the direction that shows upwards (it must not be parallel to
// `back`). With `eye` and `target` both set the camera stands at `eye` and
// looks at `target`, and only the clip distances follow the points.
struct ViewRequest {
    Vector3 back{0.9, 0.75, 1.3};
    Vector3 upHint{0, 1, 0};
    bool placed = false; // eye and target given
    Vector3 eye{0, 0, 0};
    Vector3 target{0, 0, 0};
};

// The request for one of the named views "front" (from +Z), "back", "left",
// "right", "top" (from +Y, -Z up), "bottom" and "iso" (from +X +Y +Z);
// false for any other name.
bool NamedView(const std::string& name, ViewRequest& request);

// Frame `frame` of `frames` turning once around `points` (a turntable): the
// camera of `start`'s fitted view turned about the vertical through the
// middle of the points' extent, looking at that middle, at the same height
// and distance in every frame.
ViewRequest OrbitRequest(const std::vector<Vector3>& points, double aspect, const ViewRequest& start, int frame,
                         int frames);

// `points` must not be empty; `aspect` is the image's width / height.
FittedView FitViewToPoints(const std::vector<Vector3>& points, double aspect, const ViewRequest& request = {});

// One side of a view's frustum: points p with Dot(normal, p) + offset >= 0
// lie on the inner side; `normal` has unit length.
struct Plane {
    Vector3 normal{0, 0, 1};
    double offset = 0;
};

// The six sides of the view's frustum (near, far, left, right, bottom, top).
std::vector<Plane> FrustumOf(const FittedView& view);

} // namespace gltf
