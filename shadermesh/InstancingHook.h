// Hardware instancing on an engine without a per-entity instance count: a
// hook on the scene manager sets the render system's instance count for each
// sub-entity just before it is drawn, from the count recorded on its entity
// (meshes/InstanceCount.h), and puts it back to one afterwards.
#pragma once

namespace Ogre {
class SceneManager;
}

// Makes sure the scene manager has the hook; installing twice is harmless
// and a null scene manager is ignored. The hook leaves by itself when its
// scene manager is destroyed.
void EnsureInstancingHook(Ogre::SceneManager* sceneManager);

// Whether the scene manager has the hook at the moment.
bool HasInstancingHook(const Ogre::SceneManager* sceneManager);

// Takes every hook off its scene manager.
void ReleaseInstancingHooks();
