#include "FittedView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gltf {

namespace {

constexpr double kFill = 0.9; // of the image, along the side reached first

double Dot(const Vector3& a, const Vector3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3 Unit(const Vector3& v)
{
    const double length = std::sqrt(Dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

Vector3 Combined(const Vector3& a, double s, const Vector3& b)
{
    return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}

// The plane through the camera's position with `normal` (any length) inwards.
Plane ThroughEye(const Vector3& normal, const Vector3& eye)
{
    const Vector3 n = Unit(normal);
    return {n, -Dot(n, eye)};
}

// The camera's axes for `request`.
void Orient(FittedView& view, const Vector3& back, const Vector3& upHint)
{
    view.back = Unit(back);
    view.right = Unit(Cross(upHint, view.back));
    view.up = Cross(view.back, view.right);
}

// Clip distances that hold every point in front of a camera at `eye`
// looking down -back.
void ClipAround(FittedView& view, const std::vector<Vector3>& points)
{
    double nearest = std::numeric_limits<double>::infinity(), farthest = 0;
    for (const Vector3& p : points) {
        const double depth = -Dot(Combined(p, -1, view.position), view.back);
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    farthest = std::max(farthest, 1e-3);
    view.farClip = 1.5 * farthest;
    view.nearClip = std::max(0.5 * nearest, 1e-4 * view.farClip);
}

FittedView PlacedView(const std::vector<Vector3>& points, double aspect, const ViewRequest& request)
{
    FittedView view;
    view.aspect = aspect;
    const Vector3 back = Combined(request.eye, -1, request.target);
    // Looking straight up or down: north shows upwards.
    const bool vertical = std::abs(Dot(Unit(back), Unit(request.upHint))) > 0.999;
    Orient(view, back, vertical ? Vector3{0, 0, -1} : request.upHint);
    view.position = request.eye;
    ClipAround(view, points);
    return view;
}

} // namespace

bool NamedView(const std::string& name, ViewRequest& request)
{
    struct Named {
        const char* name;
        Vector3 back;
        Vector3 up;
    };
    static const Named views[] = {
        {"front", {0, 0, 1}, {0, 1, 0}}, {"back", {0, 0, -1}, {0, 1, 0}}, {"left", {-1, 0, 0}, {0, 1, 0}},
        {"right", {1, 0, 0}, {0, 1, 0}}, {"top", {0, 1, 0}, {0, 0, -1}}, {"bottom", {0, -1, 0}, {0, 0, 1}},
        {"iso", {1, 1, 1}, {0, 1, 0}},
    };
    for (const Named& v : views)
        if (name == v.name) {
            request = ViewRequest{};
            request.back = v.back;
            request.upHint = v.up;
            return true;
        }
    return false;
}

ViewRequest OrbitRequest(const std::vector<Vector3>& points, double aspect, const ViewRequest& start, int frame,
                         int frames)
{
    const FittedView first = FitViewToPoints(points, aspect, start);
    Vector3 low = points.front(), high = points.front();
    for (const Vector3& p : points)
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], p[c]);
            high[c] = std::max(high[c], p[c]);
        }
    const Vector3 middle{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    const Vector3 offset = Combined(first.position, -1, middle);
    const double angle = 2 * 3.14159265358979323846 * frame / frames;
    const double c = std::cos(angle), s = std::sin(angle);
    ViewRequest request;
    request.placed = true;
    request.upHint = start.upHint;
    request.target = middle;
    request.eye = Combined(middle, 1, {c * offset[0] + s * offset[2], offset[1], -s * offset[0] + c * offset[2]});
    return request;
}

// Every point p at camera coordinates (x, y) across and z towards the
// camera, seen from distance d: it lies inside the filled part of the image
// when |x - ox| <= k (d - z) on each axis, k being the tangent of the half
// angle times the fill. The smallest d that satisfies every point, and the
// offsets that centre the extent, follow in closed form.
FittedView FitViewToPoints(const std::vector<Vector3>& points, double aspect, const ViewRequest& request)
{
    if (request.placed)
        return PlacedView(points, aspect, request);
    FittedView view;
    view.aspect = aspect;
    Orient(view, request.back, request.upHint);
    const double ky = kFill * std::tan(view.fovY / 2), kx = ky * aspect;
    const double inf = std::numeric_limits<double>::infinity();
    double ax = -inf, bx = inf, ay = -inf, by = inf, nearZ = -inf, farZ = inf;
    for (const Vector3& p : points) {
        const double px = Dot(p, view.right), py = Dot(p, view.up), pz = Dot(p, view.back);
        ax = std::max(ax, px + kx * pz);
        bx = std::min(bx, px - kx * pz);
        ay = std::max(ay, py + ky * pz);
        by = std::min(by, py - ky * pz);
        nearZ = std::max(nearZ, pz);
        farZ = std::min(farZ, pz);
    }
    double distance = std::max((ax - bx) / (2 * kx), (ay - by) / (2 * ky));
    const double depth = std::max(nearZ - farZ, 1e-4);
    // A flat or single-point scene still needs the camera in front of it.
    distance = std::max(distance, nearZ + 0.05 * depth);
    const double ox = (ax + bx) / 2, oy = (ay + by) / 2;
    view.nearClip = std::max(0.5 * (distance - nearZ), 1e-4 * (distance - farZ));
    view.farClip = 1.5 * (distance - farZ) + 1e-4;
    view.position = Combined(Combined(Combined({0, 0, 0}, ox, view.right), oy, view.up), distance, view.back);
    return view;
}

std::vector<Plane> FrustumOf(const FittedView& view)
{
    const Vector3& e = view.position;
    const double ty = std::tan(view.fovY / 2), tx = ty * view.aspect;
    const Vector3 ahead{-view.back[0], -view.back[1], -view.back[2]};
    const double eyeDepth = Dot(ahead, e);
    return {
        {ahead, -eyeDepth - view.nearClip},
        {view.back, eyeDepth + view.farClip},
        ThroughEye(Combined(view.right, tx, ahead), e),
        ThroughEye(Combined({-view.right[0], -view.right[1], -view.right[2]}, tx, ahead), e),
        ThroughEye(Combined(view.up, ty, ahead), e),
        ThroughEye(Combined({-view.up[0], -view.up[1], -view.up[2]}, ty, ahead), e),
    };
}

} // namespace gltf
