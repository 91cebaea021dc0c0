/*
 * Looks materials up by name through OGRE's material manager, creating one only in
 * FindOrCreateMaterial. The finders report absence with a null result, and FindMaterialPass chains
 * the material and pass lookups so that either failure yields null.
 */
#include "materials/MaterialLookup.h"

#include "frame/EngineString.h"

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>

MaterialToBuild FindOrCreateMaterial(const CString& name)
{
    Ogre::MaterialManager& manager = Ogre::MaterialManager::getSingleton();
    const Ogre::String engineName = ToEngine(name);
    MaterialToBuild result;
    if (manager.resourceExists(engineName)) {
        // Loading keeps the material usable; its settings stay untouched.
        manager.load(engineName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        // The material pointer stays null here, so a caller must test existing before reading null
        // as a failed creation.
        result.existing = true;
        return result;
    }
    result.material = manager.create(engineName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    return result;
}

Ogre::Pass* FirstPass(const Ogre::Material& material)
{
    // Techniques and passes are both counted first, since index 0 is valid only when at least one
    // entry exists.
    if (material.getNumTechniques() == 0)
        return nullptr;
    Ogre::Technique* technique = material.getTechnique(0);
    return technique->getNumPasses() > 0 ? technique->getPass(0) : nullptr;
}

Ogre::MaterialPtr FindMaterial(const CString& name)
{
    Ogre::MaterialManager& manager = Ogre::MaterialManager::getSingleton();
    const Ogre::String engineName = ToEngine(name);
    if (!manager.resourceExists(engineName))
        return Ogre::MaterialPtr();
    return manager.getByName(engineName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

Ogre::Pass* FindMaterialPass(const CString& name)
{
    const Ogre::MaterialPtr material = FindMaterial(name);
    return material ? FirstPass(*material) : nullptr;
}
