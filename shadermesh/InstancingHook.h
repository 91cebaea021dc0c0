// Hardware instancing on an engine without a per-entity instance count: a
// hook on the scene manager sets the render system's instance count for each
// sub-entity just before it is drawn, from the count recorded on its entity
// (meshes/InstanceCount.h), and puts it back to one afterwards.
#pragma once

#include <cstddef>

namespace Ogre {
class Renderable;
class SceneManager;
class VertexData;
}

// Makes sure the scene manager has the hook; installing twice is harmless
// and a null scene manager is ignored. The hook leaves by itself when its
// scene manager is destroyed.
void EnsureInstancingHook(Ogre::SceneManager* sceneManager);

// Whether the scene manager has the hook at the moment.
bool HasInstancingHook(const Ogre::SceneManager* sceneManager);

// Takes every hook off its scene manager.
void ReleaseInstancingHooks();

// The most instances the vertex data can feed: the shortest of its
// per-instance streams (records times step rate), or 1 when it has none,
// since a sub-mesh without per-instance data is drawn once.
std::size_t InstanceCapacity(const Ogre::VertexData& data);

// How many instances one draw of the renderable renders: its entity's count
// limited to the capacity of its vertex data; 1 for anything but a
// sub-entity.
std::size_t InstancesToDraw(Ogre::Renderable* renderable);
