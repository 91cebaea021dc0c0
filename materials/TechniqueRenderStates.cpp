/*
 * Translates a technique's OpenGL numbers into OGRE pass settings. The enable and disable lists
 * are first folded into a set of switches, which then decide whether the technique's own blend
 * factors, culled face, depth function and depth bias count or a fixed setting takes their place.
 * Depth writes follow depthMask alone, whatever the switches say.
 */
#include "materials/TechniqueRenderStates.h"

#include "VexaOgreAppGLTF/GLTFUtils.h"

#include <OgrePass.h>

namespace {

// Decimal values of the OpenGL enums, as they stand in the technique's lists; 3042 is 0x0BE2.
constexpr int kGlBlend = 3042;
constexpr int kGlCullFace = 2884;
constexpr int kGlDepthTest = 2929;
constexpr int kGlPolygonOffsetFill = 32823;
constexpr int kGlSampleAlphaToCoverage = 32926;
constexpr int kGlScissorTest = 3089;

constexpr int kGlClockwise = 2304;
constexpr int kGlFront = 1028;
constexpr int kGlBack = 1029;

void SetSwitch(TechniqueSwitches& switches, int capability, bool on)
{
    switch (capability) {
    case kGlBlend: switches.blending = on; break;
    case kGlCullFace: switches.faceCulling = on; break;
    case kGlDepthTest: switches.depthTest = on; break;
    case kGlPolygonOffsetFill: switches.polygonOffset = on; break;
    case kGlSampleAlphaToCoverage: switches.alphaToCoverage = on; break;
    case kGlScissorTest: switches.scissorTest = on; break;
    default: break;
    }
}

// The GLTFUtils function does the translation; the outer cast only relabels its result, so the
// numbers it returns must be those of OGRE's own enum.
Ogre::SceneBlendFactor BlendFactor(std::int32_t glFactor)
{
    return static_cast<Ogre::SceneBlendFactor>(
        GLTFUtils::SceneBlendFactorToEnum(static_cast<GLTFUtils::eQK_SceneBlendFactor>(glFactor)));
}

Ogre::SceneBlendOperation BlendOperation(std::int32_t glEquation)
{
    return static_cast<Ogre::SceneBlendOperation>(
        GLTFUtils::SceneBlendOperationToEnum(static_cast<GLTFUtils::eQK_SceneBlendOperation>(glEquation)));
}

void ApplyAlphaBlending(Ogre::Pass& pass)
{
    pass.setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
}

// A technique that leaves blending off keeps the alpha blending every
// technique material has: its opaque fragments are written as they are, and
// a layer faded through a fragment constant (SetLayerObjAlpha) still fades.
void ApplyTechniqueBlending(Ogre::Pass& pass, const GLTFUtils::QKTechniqueData& technique, bool blending)
{
    if (!blending) {
        ApplyAlphaBlending(pass);
        return;
    }
    const std::int32_t* f = technique.blendFuncSeparate;
    // The first two factors are source and destination for colour, the last two the same for
    // alpha; the equations below are likewise colour first, then alpha.
    pass.setSeparateSceneBlending(BlendFactor(f[0]), BlendFactor(f[1]), BlendFactor(f[2]), BlendFactor(f[3]));
    pass.setSeparateSceneBlendingOperation(BlendOperation(technique.blendEquationSeparate[0]),
                                           BlendOperation(technique.blendEquationSeparate[1]));
}

} // namespace

TechniqueSwitches ReadSwitches(const GLTFUtils::QKTechniqueData& technique)
{
    TechniqueSwitches switches;
    for (int i = 0; i < technique.enable.length(); ++i)
        SetSwitch(switches, technique.enable[i], true);
    // This loop must run second for disable to win: with 3042 and 2884 enabled and 3042 disabled,
    // blending ends false and face culling true.
    for (int i = 0; i < technique.disable.length(); ++i)
        SetSwitch(switches, technique.disable[i], false);
    return switches;
}

// Front face 2304 with culled face 1029 compares true with false and culls anticlockwise
// triangles, the back ones. Any other front face number counts as anticlockwise, so with 1029 it
// culls clockwise.
Ogre::CullingMode CullingModeFor(bool faceCulling, int frontFace, int cullFace)
{
    if (!faceCulling || (cullFace != kGlFront && cullFace != kGlBack))
        return Ogre::CULL_NONE;
    // OGRE names the winding it culls; glTF names the face. With clockwise
    // front faces, culling the front means culling clockwise triangles.
    const bool frontIsClockwise = frontFace == kGlClockwise;
    const bool cullFront = cullFace == kGlFront;
    return frontIsClockwise == cullFront ? Ogre::CULL_CLOCKWISE : Ogre::CULL_ANTICLOCKWISE;
}

void ApplyTechniqueStates(Ogre::Pass& pass, const GLTFUtils::QKTechniqueData& technique, bool readBlendState)
{
    const TechniqueSwitches switches = ReadSwitches(technique);
    if (readBlendState)
        ApplyTechniqueBlending(pass, technique, switches.blending);
    else // the host interface's reading: alpha blending, whatever the blend states say
        ApplyAlphaBlending(pass);
    pass.setCullingMode(CullingModeFor(switches.faceCulling, technique.frontFace, technique.cullFace));
    // With the depth test off the comparison lets every fragment pass, and depthFunc is not read.
    pass.setDepthFunction(switches.depthTest ? static_cast<Ogre::CompareFunction>(GLTFUtils::CompareFunctionToEnum(
                                                   static_cast<GLTFUtils::eQK_CompareFunction>(technique.depthFunc)))
                                             : Ogre::CMPF_ALWAYS_PASS);
    if (switches.polygonOffset)
        pass.setDepthBias(technique.polygonOffset[0], technique.polygonOffset[1]);
    pass.setDepthWriteEnabled(technique.depthMask != 0);
}
