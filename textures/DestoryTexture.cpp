// Removing a texture by name and asking whether one exists.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/RemoveByName.h"

#include <OgreTextureManager.h>

bool CCreateGLTFObj::DestoryTexture(const CString& name)
{
    try {
        RemoveIfKnown(Ogre::TextureManager::getSingleton(), ToEngine(name));
        return true;
    } catch (...) {
        return false;
    }
}

bool CCreateGLTFObj::IsTextureExists(const CString& name)
{
    return Ogre::TextureManager::getSingleton().resourceExists(ToEngine(name));
}
