// Per-layer display state applied to a node and every node below it.
#pragma once

#include <OgrePrerequisites.h>

namespace Ogre {
class SceneNode;
}

// Sets the named fragment-program constant of every entity and manual object
// to alpha and moves translucent ones into the translucent queue.
void ApplyLayerAlpha(Ogre::SceneNode* node, const Ogre::String& constantName, double alpha);

// Puts every entity and manual object into the hole queue, or back into the
// main queue.
void ApplyLayerHole(Ogre::SceneNode* node, bool hole);

