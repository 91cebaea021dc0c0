// The host's camera as the content needs it: the matrices for the uniforms
// the host computes, and the view a tileset's tiles are selected for.
#pragma once

#include "prepare/SemanticValues.h"
#include "tiles/Selection.h"
#include "tiles/Tileset.h"

namespace Ogre {
class Camera;
class Viewport;
} // namespace Ogre

namespace vexascene {

// The camera's view and projection for a viewport of the viewport's size.
prepare::ViewState ViewStateOf(Ogre::Camera& camera, const Ogre::Viewport& viewport);

// The camera (placed in the viewer's frame) as the tileset's selection sees it.
tiles::View TileViewOf(const tiles::Tileset& tileset, Ogre::Camera& camera, const Ogre::Viewport& viewport);

} // namespace vexascene
