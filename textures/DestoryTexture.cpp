// Removing a texture by name and asking whether one exists.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"

#include <OgreTextureManager.h>

bool CCreateGLTFObj::DestoryTexture(const CString& name)
{
    try {
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        const Ogre::String engineName = ToEngine(name);
        // The manager throws for a name it does not hold; there is nothing
        // to remove then, which is success.
        if (textures.resourceExists(engineName))
            textures.remove(engineName);
        return true;
    } catch (...) {
        return false;
    }
}

bool CCreateGLTFObj::IsTextureExists(const CString& name)
{
    return Ogre::TextureManager::getSingleton().resourceExists(ToEngine(name));
}
