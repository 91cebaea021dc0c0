// A texture from an encoded image file held in memory.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/TextureRegistration.h"

#include <OgreImage.h>

bool CCreateGLTFObj::CreateTexture(const CString& name, void* data, unsigned int size, int numMipmaps)
{
    return CreateOrKeepTexture(data != nullptr, name, [&] {
        Ogre::Image image;
        DecodeImage(CopyIntoStream(data, size), image);
        RegisterTexture(name, image, numMipmaps);
        return true;
    });
}
