// The render system of the engine's root singleton. The operations that
// only forward to the render system, and the hooks that run while a frame
// is drawn, reach it this way rather than through the host's context.
#pragma once

namespace Ogre {
class RenderSystem;
}

// Null while there is no root or it has no render system.
Ogre::RenderSystem* SingletonRenderSystem();
