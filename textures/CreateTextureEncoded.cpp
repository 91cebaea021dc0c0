// A texture from an encoded image file held in memory.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/TextureRegistration.h"

#include <OgreImage.h>

bool CCreateGLTFObj::CreateTexture(const CString& name, void* data, unsigned int size, int numMipmaps)
{
    if (!data)
        return false;
    if (LoadExistingTexture(name))
        return true;
    try {
        Ogre::Image image;
        DecodeImage(CopyIntoStream(data, size), image);
        RegisterTexture(name, image, numMipmaps);
        return true;
    } catch (...) {
        return false;
    }
}
