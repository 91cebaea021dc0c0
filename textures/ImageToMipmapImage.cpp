// Decoding an encoded image into an image object with the library's mipmap
// chain; the caller frees it with DestoryImage.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/MipChain.h"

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
    try {
        std::unique_ptr<Ogre::Image, ImageRelease> chain(OGRE_NEW Ogre::Image());
        if (!DecodeToMipChain(data, size, *chain))
            return false;
        image = chain.release();
        return true;
    } catch (...) {
        return false;
    }
}
