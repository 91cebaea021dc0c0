// Where the effects go: the host's viewport, looked up anew each time an
// effect is switched on.
#pragma once

namespace Ogre {
class Viewport;
}

// The scene manager's current viewport, else the first viewport of the render
// window; only a viewport that has a render target counts. Null when the host
// offers none.
Ogre::Viewport* FindEffectViewport();
