// Freeing an image object that ImageToMipmap handed out.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <OgreImage.h>

void CCreateGLTFObj::DestoryImage(void* image)
{
    // Made with the engine's allocator, so freed with it; its pixel buffer
    // goes with it.
    if (image)
        OGRE_DELETE static_cast<Ogre::Image*>(image);
}
