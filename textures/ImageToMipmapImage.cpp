// Decoding an encoded image into an image object with the library's mipmap
// chain; the caller frees it with DestoryImage.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/MipChain.h"

#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreImage.h>

#include <memory>

namespace {

struct ImageRelease {
    void operator()(Ogre::Image* image) const { CCreateGLTFObj::DestoryImage(image); }
};

} // namespace

bool CCreateGLTFObj::ImageToMipmap(void* data, unsigned int size, void*& image)
{
    if (!data)
        return false;
    Ogre::DataStreamPtr encoded = CopyIntoStream(data, size);
    try {
        Ogre::Codec* codec = FindImageCodec(encoded);
        if (!codec)
            return false;
        Ogre::Image decoded;
        DecodeWith(*codec, encoded, decoded);
        std::unique_ptr<Ogre::Image, ImageRelease> chain(OGRE_NEW Ogre::Image());
        BuildMipChain(decoded, *chain);
        image = chain.release();
        return true;
    } catch (...) {
        return false;
    }
}
