// The simple materials the host asks for by name: lit grey, lit grey with a
// point size, and textured alpha-blended; their removal and existence test.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/RemoveByName.h"
#include "materials/MaterialLookup.h"
#include "materials/WindowConstants.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace {

// Culling is off, so both sides of every face are drawn. These material-wide setters reach only
// the passes that exist at the time of the call; a pass added later starts from its own defaults.
void MakeLitGrey(Ogre::Material& material)
{
    material.setLightingEnabled(true);
    material.setDiffuse(0.5f, 0.5f, 0.5f, 1.0f);
    material.setSpecular(0.5f, 0.5f, 0.5f, 1.0f);
    material.setAmbient(0.5f, 0.5f, 0.5f);
    material.setShininess(20.0f);
    material.setCullingMode(Ogre::CULL_NONE);
}

// The unit reads texture-coordinate set 0. Clamping repeats the edge texel for coordinates outside
// 0 to 1 instead of tiling the image.
void AddClampedAnisotropicUnit(Ogre::Pass& pass, const Ogre::String& textureName)
{
    Ogre::TextureUnitState* unit = pass.createTextureUnitState(textureName, 0);
    unit->setTextureAddressingMode(Ogre::TAM_CLAMP);
    unit->setTextureFiltering(Ogre::FT_MIN, Ogre::FO_ANISOTROPIC);
    unit->setTextureFiltering(Ogre::FT_MAG, Ogre::FO_ANISOTROPIC);
    unit->setTextureFiltering(Ogre::FT_MIP, Ogre::FO_ANISOTROPIC);
}

} // namespace

bool CCreateGLTFObj::CreateMaterial(const CString& name)
{
    return CreateOrKeepMaterial(name, [](Ogre::Material& material) {
        MakeLitGrey(material);
        return true;
    });
}

bool CCreateGLTFObj::CreateMaterial(const CString& name, int pointSize)
{
    return CreateOrKeepMaterial(name, [pointSize](Ogre::Material& material) {
        MakeLitGrey(material);
        // Point size is a pass setting, so it needs the first pass; without one the material stays
        // plain lit grey and the callback still answers true.
        if (Ogre::Pass* pass = FirstPass(material))
            pass->setPointSize(static_cast<float>(pointSize));
        return true;
    });
}

bool CCreateGLTFObj::CreateMaterial(const CStringArray& textureNames, const CString& name)
{
    // The names are captured by reference, so this callback may run only while CreateMaterial is
    // still on the stack.
    return CreateOrKeepMaterial(name, [&textureNames](Ogre::Material& material) {
        material.setLightingEnabled(true);
        material.setCullingMode(Ogre::CULL_NONE);
        Ogre::Pass* pass = FirstPass(material);
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        // The loop tests the pass too, so a null pass ends it before the first name.
        for (int i = 0; pass && i < textureNames.GetSize(); ++i) {
            const Ogre::String textureName = ToEngine(textureNames[i]);
            // Names without a texture leave no gap in the units. On a pass with no units yet,
            // names A, B, C with B missing give A in unit 0 and C in unit 1.
            if (textures.resourceExists(textureName))
                AddClampedAnisotropicUnit(*pass, textureName);
        }
        if (pass)
            pass->setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
        return true;
    });
}

// Answers true for an unknown name as well, so the result does not tell whether anything was
// removed.
bool CCreateGLTFObj::DestoryMaterial(const CString& name)
{
    const Ogre::String engineName = ToEngine(name);
    // Bindings are keyed by handle, and the handle can be read only while the name still finds the
    // material. Removing first would leave them behind in the module state.
    if (const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(engineName))
        ForgetWindowConstantBindings(material->getHandle());
    RemoveIfKnown(Ogre::MaterialManager::getSingleton(), engineName);
    return true;
}

bool CCreateGLTFObj::IsMaterialExists(const CString& name)
{
    return Ogre::MaterialManager::getSingleton().resourceExists(ToEngine(name));
}
