#include "postprocess/EffectMaterial.h"

#include "frame/EngineString.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace {

const Ogre::String& Group()
{
    return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
}

void AddSceneTextureUnit(Ogre::Pass& pass)
{
    // createTextureUnitState("", 0) refuses an empty name; the compositor
    // pass fills the texture in later.
    Ogre::TextureUnitState* unit = pass.createTextureUnitState();
    unit->setTextureCoordSet(0);
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureFiltering(Ogre::TFO_NONE);
}

} // namespace

bool CreateEffectMaterial(const CString& name)
{
    Ogre::MaterialManager& manager = Ogre::MaterialManager::getSingleton();
    const Ogre::String engineName = ToEngine(name);
    if (manager.resourceExists(engineName)) {
        manager.load(engineName, Group(), false, nullptr, nullptr, false);
        return true;
    }
    Ogre::MaterialPtr material = manager.create(engineName, Group(), false, nullptr, nullptr);
    if (!material)
        return false;
    material->setDepthCheckEnabled(false);
    AddSceneTextureUnit(*material->getTechnique(0)->getPass(0));
    return true;
}
