// Releasing a named resource from its manager. The engine raises an error for
// a name it does not know; releasing such a name is simply nothing to do.
#pragma once

#include <OgreResourceManager.h>

inline void RemoveIfKnown(Ogre::ResourceManager& manager, const Ogre::String& name)
{
    if (manager.resourceExists(name))
        manager.remove(name);
}
