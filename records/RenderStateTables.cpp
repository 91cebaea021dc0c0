// OpenGL blend and depth-compare constants, as glTF 1.0 techniques write
// them, in OGRE's enumeration numbers.
#include "VexaOgreAppGLTF/GLTFUtils.h"

#include <OgreCommon.h>
#include <OgreBlendMode.h>

namespace GLTFUtils {

int SceneBlendOperationToEnum(eQK_SceneBlendOperation operation)
{
    switch (operation) {
    case SBO_FUNC_SUBTRACT: return Ogre::SBO_SUBTRACT;
    case SBO_FUNC_REVERSE_SUBTRACT: return Ogre::SBO_REVERSE_SUBTRACT;
    default: return Ogre::SBO_ADD; // GL_FUNC_ADD, and equations OGRE has no match for
    }
}

int SceneBlendFactorToEnum(eQK_SceneBlendFactor factor)
{
    switch (factor) {
    case SBF_GL_ZERO: return Ogre::SBF_ZERO;
    case SBF_GL_ONE: return Ogre::SBF_ONE;
    case SBF_GL_SRC_COLOR: return Ogre::SBF_SOURCE_COLOUR;
    case SBF_GL_ONE_MINUS_SRC_COLOR: return Ogre::SBF_ONE_MINUS_SOURCE_COLOUR;
    case SBF_GL_SRC_ALPHA: return Ogre::SBF_SOURCE_ALPHA;
    case SBF_GL_ONE_MINUS_SRC_ALPHA: return Ogre::SBF_ONE_MINUS_SOURCE_ALPHA;
    case SBF_GL_DST_ALPHA: return Ogre::SBF_DEST_ALPHA;
    case SBF_GL_ONE_MINUS_DST_ALPHA: return Ogre::SBF_ONE_MINUS_DEST_ALPHA;
    case SBF_GL_DST_COLOR: return Ogre::SBF_DEST_COLOUR;
    case SBF_GL_ONE_MINUS_DST_COLOR: return Ogre::SBF_ONE_MINUS_DEST_COLOUR;
    // Saturated alpha and the constant-colour factors have no OGRE factor.
    default: return Ogre::SBF_ZERO;
    }
}

int CompareFunctionToEnum(eQK_CompareFunction function)
{
    switch (function) {
    case CF_GL_NEVER: return Ogre::CMPF_ALWAYS_FAIL;
    case CF_GL_LESS: return Ogre::CMPF_LESS;
    case CF_GL_EQUAL: return Ogre::CMPF_EQUAL;
    case CF_GL_LEQUAL: return Ogre::CMPF_LESS_EQUAL;
    case CF_GL_GREATER: return Ogre::CMPF_GREATER;
    case CF_GL_NOTEQUAL: return Ogre::CMPF_NOT_EQUAL;
    case CF_GL_GEQUAL: return Ogre::CMPF_GREATER_EQUAL;
    case CF_GL_ALWAYS: return Ogre::CMPF_ALWAYS_PASS;
    default: return Ogre::CMPF_LESS; // glTF's default depth test
    }
}

} // namespace GLTFUtils
