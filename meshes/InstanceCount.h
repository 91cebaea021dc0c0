// The number of hardware instances an entity draws of its instanced
// sub-meshes. The stock engine has no per-entity setting, so the count is
// kept in the entity's user bindings and applied when it is drawn.
#pragma once

namespace Ogre {
class Entity;
}

// Records the count on the entity (values below 2 clear it).
void SetEntityInstanceCount(Ogre::Entity* entity, int count);

// The recorded count, or 1 when none was recorded.
int GetEntityInstanceCount(const Ogre::Entity* entity);
