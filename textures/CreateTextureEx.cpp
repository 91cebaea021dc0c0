// The CreateTextureEx family: a texture with the library's own mipmap chain,
// or one whose width is limited to a maximum (mipmaps the texture manager's).
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/MipChain.h"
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

bool CCreateGLTFObj::CreateTextureEx(const CString& name, void* data, unsigned int size)
{
    if (const std::optional<bool> answer = RefusedOrKept(data != nullptr, name))
        return *answer;

    // Decoding and scaling are not guarded: their exceptions reach the host.
    // Stream and images are scoped, so nothing stays allocated on that path;
    // the encoded copy is gone before the upload.
    Ogre::Image chain;
    if (!DecodeToMipChain(data, size, chain))
        return false;

    return FalseOnException([&] {
        RegisterTexture(name, chain, static_cast<int>(chain.getNumMipmaps()));
        return true;
    });
}
