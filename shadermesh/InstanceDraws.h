// How many instances one draw of a renderable renders.
#pragma once

#include <cstddef>

namespace Ogre {
class Renderable;
class VertexData;
}

// The most instances the vertex data can feed: the shortest of its
// per-instance streams (records times step rate), or 1 when it has none,
// since a sub-mesh without per-instance data is drawn once.
std::size_t InstanceCapacity(const Ogre::VertexData& data);

// How many instances one draw of the renderable renders: its entity's count
// limited to the capacity of its vertex data; 1 for anything but a
// sub-entity.
std::size_t InstancesToDraw(Ogre::Renderable* renderable);
