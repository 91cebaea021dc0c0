// Which tiles to draw for a view: a tile whose bounding volume lies outside
// the view's frustum is left out with everything below it; the others are
// refined while their geometric error would cover more than the allowed
// screen-space error, so that nearer and larger tiles are drawn in finer
// detail. Also the view that shows the whole tileset, and the frame in
// which the viewer draws it.
#pragma once

#include "BoundingVolume.h"
#include "Tileset.h"

#include "gltf/FittedView.h"

#include <string>
#include <vector>

namespace tiles {

constexpr double kDefaultMaxScreenSpaceError = 16;
// The vertical field of view of the viewer's fitted views (45 degrees).
constexpr double kViewerFovY = gltf::kFittedFovY;

// Z up (tilesets) to Y up (glTF and the engine): (x, y, z) -> (x, z, -y); and back.
constexpr gltf::Matrix kZUpToYUp{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
constexpr gltf::Matrix kYUpToZUp{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};

struct View {
    Vec3 position{0, 0, 0}; // in the tileset's coordinates
    double fovY = kViewerFovY;
    double screenHeight = 600;
    std::vector<gltf::Plane> frustum; // in the tileset's coordinates; empty: everything is in view
};

// The screen-space error of a tile's geometric error seen from `view`, in
// pixels; infinite when the view is inside the tile's volume.
double ScreenSpaceError(const Tile& tile, const View& view);

// True when the tile's bounding volume lies wholly outside one side of the
// view's frustum: a box by its corners, a sphere exactly, a region by the
// sphere about it.
bool OutsideView(const Tile& tile, const View& view);

struct Selected {
    const Tile* tile = nullptr;
    double screenSpaceError = 0;
};

// Tiles with content to draw, parents before children. REPLACE draws the
// children instead of the parent once refined; ADD draws both. Tiles found
// outside the view (their subtrees not visited) go to `outside` when given.
std::vector<Selected> SelectTiles(const Tileset& tileset, const View& view, double maxScreenSpaceError,
                                  std::vector<const Tile*>* outside = nullptr);

// The frame the viewer draws in: the tileset's coordinates (Z up) moved so
// that the root volume's centre is the origin (turned to the local east,
// north and up when the tileset lies on the earth), with Y up as the
// engine has it.
gltf::Matrix ViewerFrameOf(const Tileset& tileset);

// Inverse of a matrix made of rotations, translations and uniform scales.
gltf::Matrix InverseRigid(const gltf::Matrix& m);

// Points that outline the root volume in the viewer's frame, for fitting the
// camera: a box's corners, else the corners of the cube about the sphere.
std::vector<Vec3> RootVolumeOutline(const Tileset& tileset);

// The view the picture is taken with (the viewer's fitted view of the root
// volume's outline) for an image of width x height, in the tileset's
// coordinates.
View FittedViewOf(const Tileset& tileset, int width, int height, const gltf::ViewRequest& request = {});

// The view of a camera in the viewer's frame (its position, the sides of
// its frustum, its vertical field of view in radians) seen on a screen
// `screenHeight` pixels high, in the tileset's coordinates.
View ViewFromViewerFrame(const Tileset& tileset, const Vec3& position, const std::vector<gltf::Plane>& frustum,
                         double fovY, double screenHeight);

} // namespace tiles
