// A texture from an image object made by ImageToMipmap; the object stays the
// caller's.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/TextureRegistration.h"

#include <OgreImage.h>
#include <OgreTexture.h>

bool CCreateGLTFObj::CreateTexture(const CString& name, void* image)
{
    return CreateOrKeepTexture(image != nullptr, name, [&] {
        RegisterTexture(name, *static_cast<const Ogre::Image*>(image), Ogre::MIP_DEFAULT);
        return true;
    });
}
