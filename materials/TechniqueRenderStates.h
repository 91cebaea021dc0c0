// The render states of a glTF 1.0 technique, as they go onto a pass.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

#include <OgreCommon.h>

namespace Ogre {
class Pass;
}

// OpenGL capabilities a technique may switch; other numbers are ignored.
struct TechniqueSwitches {
    bool blending = false;
    bool faceCulling = false;
    bool depthTest = false;
    bool polygonOffset = false;
    bool alphaToCoverage = false;
    bool scissorTest = false;
};

// Every capability in `enable` is on unless `disable` names it too.
TechniqueSwitches ReadSwitches(const GLTFUtils::QKTechniqueData& technique);

// The culling mode for glTF's face culling switch, front face and culled face.
Ogre::CullingMode CullingModeFor(bool faceCulling, int frontFace, int cullFace);

// Blending, culling, depth function, depth bias and depth writes. Blending is
// by source alpha for every technique, or, with `readBlendState`, by the
// technique's factors and equations where it switches blending on.
void ApplyTechniqueStates(Ogre::Pass& pass, const GLTFUtils::QKTechniqueData& technique, bool readBlendState);
