// What every texture operation shares: the rule for names that exist already
// and the fixed settings under which textures are registered.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

#include <OgrePrerequisites.h>

// For a name the texture manager holds: loads that texture and answers true;
// the caller leaves it unchanged. When loading it throws, the texture is
// removed so that it can be rebuilt, and the answer is false, as it is for a
// name that does not exist.
bool LoadExistingTexture(const CString& name);

// Registers a 2D texture of the image in the default resource group (gamma
// 1, no alpha-only treatment, the image's own format, no hardware gamma).
// The texture manager is the only owner afterwards. Engine exceptions pass.
void RegisterTexture(const CString& name, const Ogre::Image& image, int numMipmaps);
