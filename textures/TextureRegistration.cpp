/*
 * Settles by name whether a texture must be built and registers finished images. An existing name
 * is tried by loading it; a failed load destroys the texture, so the caller's build finds the name
 * free.
 */
#include "textures/TextureRegistration.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"
#include "frame/EngineString.h"

#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

bool LoadExistingTexture(const CString& name)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    const Ogre::String engineName = ToEngine(name);
    // Without this check, load would create a resource under an unknown name and look for a file
    // of that name.
    if (!textures.resourceExists(engineName))
        return false;
    try {
        textures.load(engineName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D,
                      Ogre::MIP_DEFAULT, 1.0f, Ogre::PF_UNKNOWN, false);
        return true;
    } catch (...) {
        // A texture that can no longer be loaded is rebuilt from the new data.
        CCreateGLTFObj::DestoryTexture(name);
        return false;
    }
}

void RegisterTexture(const CString& name, const Ogre::Image& image, int numMipmaps)
{
    Ogre::TextureManager::getSingleton().loadImage(ToEngine(name),
                                                   Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, image,
                                                   Ogre::TEX_TYPE_2D, numMipmaps, 1.0f, false, Ogre::PF_UNKNOWN, false);
}

std::optional<bool> RefusedOrKept(bool inputUsable, const CString& name)
{
    // Tested before the name, so refused input gives false even when the texture exists.
    if (!inputUsable)
        return false;
    if (LoadExistingTexture(name))
        return true;
    return std::nullopt;
}
