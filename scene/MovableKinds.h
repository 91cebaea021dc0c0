// The kinds of scene object whose display state a layer controls.
#pragma once

#include <OgreMovableObject.h>

inline bool IsEntity(const Ogre::MovableObject& object)
{
    return object.getMovableType() == "Entity";
}

inline bool IsManualObject(const Ogre::MovableObject& object)
{
    return object.getMovableType() == "ManualObject";
}
