/*
 * Turns the plain numbers of a sampler record into OGRE enums and puts them on a new texture unit
 * of a pass. The two mapping functions accept only listed values and fall back on a fixed mode for
 * the rest, so a number outside the enum is not cast.
 */
#include "materials/Samplers.h"

#include <OgrePass.h>

Ogre::TextureAddressingMode AddressingModeFor(int number)
{
    switch (number) {
    case Ogre::TAM_WRAP:
    case Ogre::TAM_MIRROR:
    case Ogre::TAM_CLAMP:
    case Ogre::TAM_BORDER:
        return static_cast<Ogre::TextureAddressingMode>(number);
    default:
        return Ogre::TAM_CLAMP;
    }
}

Ogre::FilterOptions FilterFor(int number)
{
    switch (number) {
    case Ogre::FO_NONE:
    case Ogre::FO_POINT:
    case Ogre::FO_LINEAR:
        return static_cast<Ogre::FilterOptions>(number);
    default:
        return Ogre::FO_ANISOTROPIC;
    }
}

void AddSampledTextureUnit(Ogre::Pass& pass, const Ogre::String& textureName, const GLTFUtils::QKTextureData& sampler,
                           bool readAddressModeV)
{
    Ogre::TextureUnitState* unit = pass.createTextureUnitState(textureName, 0);
    const Ogre::TextureAddressingMode u = AddressingModeFor(sampler.addressModeU);
    // U's mode serves the third direction too, so addressModeV changes V alone and is otherwise
    // not looked at.
    if (readAddressModeV)
        unit->setTextureAddressingMode(u, AddressingModeFor(sampler.addressModeV), u);
    else
        unit->setTextureAddressingMode(u);
    unit->setTextureFiltering(Ogre::FT_MIN, FilterFor(sampler.minFilter));
    unit->setTextureFiltering(Ogre::FT_MAG, FilterFor(sampler.magFilter));
    unit->setTextureFiltering(Ogre::FT_MIP, FilterFor(sampler.mipFilter));
}
