// What every texture operation shares: the rule for names that exist already
// and the fixed settings under which textures are registered.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

#include <OgrePrerequisites.h>

#include <optional>

// For a name the texture manager holds: loads that texture and answers true;
// the caller leaves it unchanged. When loading it throws, the texture is
// removed so that it can be rebuilt, and the answer is false, as it is for a
// name that does not exist.
bool LoadExistingTexture(const CString& name);

// Runs the step; any exception it throws gives false.
template <class Step>
bool FalseOnException(Step&& step)
{
    try {
        return step();
    } catch (...) {
        return false;
    }
}

// The answer of a texture operation that builds nothing: false for input it
// refuses, true for a name that exists already (the texture is kept as it
// is); nullopt when the texture is to be built.
std::optional<bool> RefusedOrKept(bool inputUsable, const CString& name);

// The course of every texture operation, in the manner of the engine's
// createOrRetrieve: refused input gives false, an existing texture is kept
// (true); otherwise `build` makes and registers the texture, its answer is
// the operation's and any exception it throws gives false.
template <class Build>
bool CreateOrKeepTexture(bool inputUsable, const CString& name, Build&& build)
{
    if (const std::optional<bool> answer = RefusedOrKept(inputUsable, name))
        return *answer;
    return FalseOnException(build);
}

// Registers a 2D texture of the image in the default resource group (gamma
// 1, no alpha-only treatment, the image's own format, no hardware gamma).
// The texture manager is the only owner afterwards. Engine exceptions pass.
void RegisterTexture(const CString& name, const Ogre::Image& image, int numMipmaps);
