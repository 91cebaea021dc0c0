#include "meshes/InstanceCount.h"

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
    if (count > 1)
        bindings.setUserAny(kInstanceCountKey, Ogre::Any(count));
    else
        bindings.eraseUserAny(kInstanceCountKey);
}

int GetEntityInstanceCount(const Ogre::Entity* entity)
{
    if (!entity)
        return 1;
    const Ogre::Any& value = entity->getUserObjectBindings().getUserAny(kInstanceCountKey);
    return value.has_value() ? Ogre::any_cast<int>(value) : 1;
}
