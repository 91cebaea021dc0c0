// A texture whose width is limited to a maximum; mipmaps are the texture
// manager's.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/TextureRegistration.h"
#include "textures/WidthLimit.h"

#include <OgreImage.h>

bool CCreateGLTFObj::CreateTextureEx(const CString& name, void* data, unsigned int size, unsigned int maxWidth,
                                     int numMipmaps)
{
    return CreateOrKeepTexture(data != nullptr, name, [&] {
        Ogre::Image image;
        DecodeImage(CopyIntoStream(data, size), image);
        if (!LimitWidth(image, maxWidth))
            return false;
        RegisterTexture(name, image, numMipmaps);
        return true;
    });
}
