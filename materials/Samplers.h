// Texture units made from a glTF sampler record.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

#include <OgreCommon.h>
#include <OgreTextureUnitState.h>

// The addressing mode of a sampler: its number when OGRE has one of that
// value (wrap, mirror, clamp, border), clamping otherwise.
Ogre::TextureAddressingMode AddressingModeFor(int number);

// A filter number unchanged when it is none, point or linear; anisotropic otherwise.
Ogre::FilterOptions FilterFor(int number);

// A unit on texture-coordinate set 0 showing the named texture with the
// sampler's settings: addressModeU in every direction, or, with
// `readAddressModeV`, addressModeV in V.
void AddSampledTextureUnit(Ogre::Pass& pass, const Ogre::String& textureName, const GLTFUtils::QKTextureData& sampler,
                           bool readAddressModeV);
