// The CreateTexture family: a texture from encoded image bytes, from raw
// pixels in an engine pixel format (the full-size level followed by
// numMipmaps smaller levels in the engine's image layout), or from an image
// object made by ImageToMipmap, which stays the caller's.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/RawLevels.h"
#include "textures/TextureRegistration.h"

#include <OgreImage.h>
#include <OgreTexture.h>

bool CCreateGLTFObj::CreateTexture(const CString& name, void* data, unsigned int size, int numMipmaps)
{
    return CreateOrKeepTexture(data != nullptr, name, [&] {
        Ogre::Image image;
        DecodeImage(CopyIntoStream(data, size), image);
        RegisterTexture(name, image, numMipmaps);
        return true;
    });
}

bool CCreateGLTFObj::CreateTexture(const CString& name, void* data, unsigned int size, int width, int height,
                                   int format, int numMipmaps)
{
    // A buffer shorter than its levels would be read past its end; like null
    // data it is refused before any texture is looked at.
    const bool usable = data && BufferHoldsLevels(size, width, height, format, numMipmaps);
    return CreateOrKeepTexture(usable, name, [&] {
        Ogre::Image image;
        image.loadDynamicImage(static_cast<Ogre::uchar*>(data), static_cast<Ogre::uint32>(width),
                               static_cast<Ogre::uint32>(height), 1, static_cast<Ogre::PixelFormat>(format), false, 1,
                               static_cast<Ogre::uint32>(numMipmaps));
        RegisterTexture(name, image, numMipmaps);
        return true;
    });
}

bool CCreateGLTFObj::CreateTexture(const CString& name, void* image)
{
    return CreateOrKeepTexture(image != nullptr, name, [&] {
        RegisterTexture(name, *static_cast<const Ogre::Image*>(image), Ogre::MIP_DEFAULT);
        return true;
    });
}
