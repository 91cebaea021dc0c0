#include "meshes/InstanceCount.h"

#include "shadermesh/InstancingHook.h"

#include <OgreAny.h>
#include <OgreEntity.h>
#include <OgreUserObjectBindings.h>

namespace {

const char* const kInstanceCountKey = "VexaInstanceCount";

} // namespace

void SetEntityInstanceCount(Ogre::Entity* entity, int count)
{
    if (!entity)
        return;
    Ogre::UserObjectBindings& bindings = entity->getUserObjectBindings();
    if (count > 1) {
        bindings.setUserAny(kInstanceCountKey, Ogre::Any(count));
        // The count takes effect through the hook of the entity's own scene.
        EnsureInstancingHook(entity->_getManager());
    } else {
        bindings.eraseUserAny(kInstanceCountKey);
    }
}

int GetEntityInstanceCount(const Ogre::Entity* entity)
{
    if (!entity)
        return 1;
    const Ogre::Any& value = entity->getUserObjectBindings().getUserAny(kInstanceCountKey);
    return value.has_value() ? Ogre::any_cast<int>(value) : 1;
}
