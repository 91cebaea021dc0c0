/*
 * Creates the material an effect's quad is drawn with, leaving its texture to the compositor.
 */
#include "postprocess/EffectMaterial.h"

#include "materials/MaterialLookup.h"

#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace {

void AddSceneTextureUnit(Ogre::Pass& pass)
{
    // createTextureUnitState("", 0) refuses an empty name; the compositor
    // pass fills the texture in later.
    Ogre::TextureUnitState* unit = pass.createTextureUnitState();
    // The quad shows the scene texel for pixel, so filtering could only blur it, and clamping
    // keeps the opposite edge from bleeding in at the borders.
    unit->setTextureCoordSet(0);
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureFiltering(Ogre::TFO_NONE);
}

} // namespace

bool CreateEffectMaterial(const CString& name)
{
    return CreateOrKeepMaterial(name, [](Ogre::Material& material) {
        // The quad must cover every pixel, whatever depth values the scene left behind.
        material.setDepthCheckEnabled(false);
        AddSceneTextureUnit(*material.getTechnique(0)->getPass(0));
        return true;
    });
}
