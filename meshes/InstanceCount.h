// Hardware instancing. The stock engine has no per-entity instance count: an
// entity's count is recorded, per sub-entity limited to what its vertex data
// can feed, on the draw hook of the entity's scene manager
// (frame/DrawHooks.h), which sets the render system's count just before each
// sub-entity is drawn and puts it back to one afterwards.
#pragma once

#include <cstddef>

namespace Ogre {
class Entity;
class Renderable;
class SceneManager;
class VertexData;
}

// Records the count on the entity (values below 2 clear it) and brings the
// draw hook to the entity's scene manager.
void SetEntityInstanceCount(Ogre::Entity* entity, int count);

// The recorded count, or 1 when none was recorded.
int GetEntityInstanceCount(const Ogre::Entity* entity);

// The most instances the vertex data can feed: the shortest of its
// per-instance streams (records times step rate), or 1 when it has none,
// since a sub-mesh without per-instance data is drawn once.
std::size_t InstanceCapacity(const Ogre::VertexData& data);

// How many instances one draw of the renderable renders: its entity's count
// limited to the capacity of its vertex data; 1 for anything but a
// sub-entity.
std::size_t InstancesToDraw(Ogre::Renderable* renderable);

// Makes sure the scene manager has its draw hook; installing twice is
// harmless and a null scene manager is ignored.
void EnsureInstancingHook(Ogre::SceneManager* sceneManager);

// Whether the scene manager has its draw hook at the moment.
bool HasInstancingHook(const Ogre::SceneManager* sceneManager);

// Takes every draw hook off its scene manager.
void ReleaseInstancingHooks();
