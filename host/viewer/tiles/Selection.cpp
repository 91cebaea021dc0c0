/*
 * Picks the tiles to draw by walking the tree from its root, and prepares the View that the walk
 * needs. Visit drops a tile outside the frustum with its subtree, then weighs the tile's
 * screen-space error to draw it, go down to its children, or both. ViewerFrameOf gives the matrix
 * from the tileset's coordinates to the viewer's, and FittedViewOf and ViewFromViewerFrame bring a
 * camera back through it. The tests run in the tileset's coordinates, where each tile's world
 * matrix places its volume, so a View must be converted before SelectTiles sees it.
 */
#include "Selection.h"

#include "Orientation.h"

#include "gltf/Transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tiles {

namespace {

// Tilesets whose root lies this far from the origin are on the earth.
constexpr double kEarthCentredBeyond = 1e5;

double Distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The box's centre and half axes placed by the tile's transforms.
struct PlacedBox {
    Vec3 centre;
    // Scaled and turned by the tile's matrix, so their lengths are the half sizes; they are not
    // unit vectors.
    Vec3 axes[3];
};

PlacedBox PlaceBox(const std::vector<double>& v, const gltf::Matrix& world)
{
    PlacedBox box;
    box.centre = gltf::TransformPoint(world, {v[0], v[1], v[2]});
    // The twelve numbers are the centre and then three half axes; axis 1, for instance, is v[6] to
    // v[8]. Axes are directions, so only the matrix's upper 3 x 3 part applies to them, without
    // the translation.
    for (int a = 0; a < 3; ++a)
        for (int r = 0; r < 3; ++r)
            box.axes[a][r] = world[r] * v[3 + a * 3] + world[4 + r] * v[4 + a * 3] + world[8 + r] * v[5 + a * 3];
    return box;
}

// The plane in the coordinates that `frame` takes into the plane's own.
gltf::Plane PlaneBefore(const gltf::Plane& plane, const gltf::Matrix& frame)
{
    gltf::Plane out;
    // Putting frame * q for p in normal . p + offset moves the matrix onto the plane: the normal
    // takes the transposed 3 x 3 part and the offset gains normal . translation, with no inverse
    // needed. With a translation of (5, 0, 0), the plane x - 2 = 0 becomes x + 3 = 0, as -3 is
    // taken to 2.
    for (int c = 0; c < 3; ++c)
        out.normal[c] = frame[c * 4] * plane.normal[0] + frame[c * 4 + 1] * plane.normal[1] + frame[c * 4 + 2] * plane.normal[2];
    out.offset = plane.offset + Dot(plane.normal, {frame[12], frame[13], frame[14]});
    return out;
}

void Visit(const Tile& tile, const View& view, double maxError, std::vector<Selected>& out,
           std::vector<const Tile*>* outside)
{
    if (OutsideView(tile, view)) {
        if (outside)
            outside->push_back(&tile);
        return;
    }
    const double error = ScreenSpaceError(tile, view);
    // With a limit of 16, a REPLACE tile of error 40 that has children gives way to them, and an
    // ADD tile is drawn as well; an error of exactly 16 stops at the tile. A tile without children
    // is drawn however large its error.
    const bool refine = error > maxError && !tile.children.empty();
    const bool drawSelf = !tile.content.empty() && (!refine || tile.refine == Refine::Add);
    // Pushed before the children are visited, which keeps parents first. The pointer leads into
    // the caller's tileset, which must outlive the result and keep its tree unchanged.
    if (drawSelf)
        out.push_back({&tile, error});
    if (refine)
        for (const Tile& child : tile.children)
            Visit(child, view, maxError, out, outside);
}

} // namespace

double ScreenSpaceError(const Tile& tile, const View& view)
{
    const Sphere sphere = BoundingSphereOf(tile.volume, tile.world);
    // Measured to the surface of the sphere about the volume; zero or less means the viewer is on
    // or inside it, and the infinite error then refines the tile whatever finite limit is set.
    const double distance = Distance(sphere.centre, view.position) - sphere.radius;
    if (distance <= 0)
        return std::numeric_limits<double>::infinity();
    // The divisor is the height that the view spans at this distance, so the quotient turns
    // lengths into pixels. An error of 10 at distance 500, with 600 pixels and a field of view of
    // 90 degrees, gives 10 * 600 / (2 * 500 * 1) = 6 pixels.
    return tile.geometricError * view.screenHeight / (2 * distance * std::tan(view.fovY / 2));
}

bool OutsideView(const Tile& tile, const View& view)
{
    if (tile.volume.kind == BoundingVolume::Kind::Box) {
        const PlacedBox box = PlaceBox(tile.volume.values, tile.world);
        for (const gltf::Plane& plane : view.frustum) {
            // How far the box extends from its centre along the normal. With a reach of 1, a
            // centre 1.5 behind the plane puts every corner behind it, and one 0.5 behind does
            // not. A box that is outside no single plane is kept, even if it misses the frustum
            // near an edge.
            const double reach = std::fabs(Dot(plane.normal, box.axes[0])) + std::fabs(Dot(plane.normal, box.axes[1])) +
                                 std::fabs(Dot(plane.normal, box.axes[2]));
            if (Dot(plane.normal, box.centre) + plane.offset < -reach)
                return true;
        }
        return false;
    }
    const Sphere sphere = BoundingSphereOf(tile.volume, tile.world);
    // The radius is a plain length, so the normals must be of unit length here; in the box test
    // both sides scale with the normal.
    for (const gltf::Plane& plane : view.frustum)
        if (Dot(plane.normal, sphere.centre) + plane.offset < -sphere.radius)
            return true;
    return false;
}

std::vector<Selected> SelectTiles(const Tileset& tileset, const View& view, double maxScreenSpaceError,
                                  std::vector<const Tile*>* outside)
{
    std::vector<Selected> out;
    Visit(tileset.root, view, maxScreenSpaceError, out, outside);
    return out;
}

gltf::Matrix InverseRigid(const gltf::Matrix& m)
{
    // For R * s: the inverse is R^T / s; the translation follows.
    const double s2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    // The transpose of R * s still carries s, so dividing by s squared leaves R^T / s: with s = 2,
    // an entry 2r becomes 2r / 4 = r / 2. A first column of zeros takes 1 instead of dividing by
    // zero.
    const double k = s2 > 0 ? 1.0 / s2 : 1.0;
    gltf::Matrix out = gltf::kIdentity;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c * 4 + r] = m[r * 4 + c] * k;
    // Uses the 3 x 3 part of `out`, so it must come after the loop that fills it.
    for (int r = 0; r < 3; ++r)
        out[12 + r] = -(out[r] * m[12] + out[4 + r] * m[13] + out[8 + r] * m[14]);
    return out;
}

gltf::Matrix ViewerFrameOf(const Tileset& tileset)
{
    const Sphere root = BoundingSphereOf(tileset.root.volume, tileset.root.world);
    const Vec3& c = root.centre;
    gltf::Matrix local = gltf::Translation(-c[0], -c[1], -c[2]);
    if (std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > kEarthCentredBeyond) {
        Vec3 east, north, up;
        EastNorthUp(c, east, north, up);
        // The columns are the local axes and the centre, so this matrix leads from the local frame
        // to the tileset's; the viewer needs the way back, hence the inverse.
        const gltf::Matrix frame{east[0], east[1], east[2], 0, north[0], north[1], north[2], 0,
                                 up[0],   up[1],   up[2],   0, c[0],     c[1],     c[2],     1};
        local = InverseRigid(frame);
    }
    // The right-hand matrix applies first: centred and turned while Z is up, then tipped to Y up.
    return gltf::Multiply(kZUpToYUp, local);
}

std::vector<Vec3> RootVolumeOutline(const Tileset& tileset)
{
    const Tile& root = tileset.root;
    const gltf::Matrix frame = ViewerFrameOf(tileset);
    std::vector<Vec3> points;
    if (root.volume.kind == BoundingVolume::Kind::Box) {
        const std::vector<double>& v = root.volume.values;
        const gltf::Matrix toViewer = gltf::Multiply(frame, root.world);
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p{v[0], v[1], v[2]};
            for (int axis = 0; axis < 3; ++axis) {
                // Each bit of the corner's number picks a side of one axis: corner 5 (binary 101)
                // adds axes 0 and 2 and subtracts axis 1.
                const double sign = corner & (1 << axis) ? 1.0 : -1.0;
                for (int c = 0; c < 3; ++c)
                    p[c] += sign * v[3 + axis * 3 + c];
            }
            points.push_back(gltf::TransformPoint(toViewer, p));
        }
        return points;
    }
    const Sphere sphere = BoundingSphereOf(root.volume, root.world);
    // The frame turns and moves but does not scale, so the sphere's radius holds in the viewer's
    // frame too.
    const Vec3 centre = gltf::TransformPoint(frame, sphere.centre);
    for (int corner = 0; corner < 8; ++corner)
        points.push_back({centre[0] + (corner & 1 ? sphere.radius : -sphere.radius),
                          centre[1] + (corner & 2 ? sphere.radius : -sphere.radius),
                          centre[2] + (corner & 4 ? sphere.radius : -sphere.radius)});
    return points;
}

View FittedViewOf(const Tileset& tileset, int width, int height, const gltf::ViewRequest& request)
{
    const gltf::FittedView fitted =
        gltf::FitViewToPoints(RootVolumeOutline(tileset), double(width) / double(height), request);
    const gltf::Matrix frame = ViewerFrameOf(tileset);
    View view;
    view.position = gltf::TransformPoint(InverseRigid(frame), fitted.position);
    view.fovY = fitted.fovY;
    view.screenHeight = height;
    // Planes go back through `frame` itself and the position through its inverse, since
    // PlaneBefore expects the matrix that leads into the plane's own coordinates.
    for (const gltf::Plane& plane : gltf::FrustumOf(fitted))
        view.frustum.push_back(PlaneBefore(plane, frame));
    return view;
}

View ViewFromViewerFrame(const Tileset& tileset, const Vec3& position, const std::vector<gltf::Plane>& frustum,
                         double fovY, double screenHeight)
{
    const gltf::Matrix frame = ViewerFrameOf(tileset);
    View view;
    view.position = gltf::TransformPoint(InverseRigid(frame), position);
    view.fovY = fovY;
    view.screenHeight = screenHeight;
    for (const gltf::Plane& plane : frustum)
        view.frustum.push_back(PlaneBefore(plane, frame));
    return view;
}

} // namespace tiles
