// A texture with the library's own mipmap chain.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/MipChain.h"
#include "textures/TextureRegistration.h"

#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreImage.h>

bool CCreateGLTFObj::CreateTextureEx(const CString& name, void* data, unsigned int size)
{
    if (!data)
        return false;
    if (LoadExistingTexture(name))
        return true;

    // Decoding and scaling are not guarded: their exceptions reach the host.
    // Stream and images are scoped, so nothing stays allocated on that path.
    Ogre::DataStreamPtr encoded = CopyIntoStream(data, size);
    Ogre::Codec* codec = FindImageCodec(encoded);
    if (!codec)
        return false;
    Ogre::Image decoded;
    DecodeWith(*codec, encoded, decoded);
    Ogre::Image chain;
    BuildMipChain(decoded, chain);
    encoded.reset(); // the encoded copy goes before the upload

    try {
        RegisterTexture(name, chain, static_cast<int>(chain.getNumMipmaps()));
        return true;
    } catch (...) {
        return false;
    }
}
