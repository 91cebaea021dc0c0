/*
 * Maps the numbers of the semantic table to this engine's auto constants in two steps: a number is
 * matched to a named value, and the name to the engine's enumerator. The function keeps no state,
 * and a number without a counterpart yields an empty optional.
 */
#include "records/AutoConstantBridge.h"

namespace {

using Act = Ogre::GpuProgramParameters::AutoConstantType;
using Params = Ogre::GpuProgramParameters;

// OGRE 1.8's numbers for the constants the semantic table can name. Only
// these are listed: a number outside the table has no meaning to rely on.
enum Ogre18Number : int {
    // Zero is a real entry here, so a caller cannot use it to mean "no constant".
    kWorldMatrix = 0,
    kViewMatrix = 8,
    kInverseViewMatrix = 9,
    kTransposeViewMatrix = 10,
    kInverseTransposeViewMatrix = 11,
    kProjectionMatrix = 12,
    kInverseProjectionMatrix = 13,
    kTransposeProjectionMatrix = 14,
    kWorldViewMatrix = 20,
    kInverseWorldViewMatrix = 21,
    kInverseTransposeWorldViewMatrix = 23,
    kWorldViewProjMatrix = 24,
    kLightDirection = 46,
    // SEM_OGRELIGHTPOS arrives as this number, so despite its name it delivers a direction in view
    // space.
    kLightDirectionViewSpace = 48,
    kCameraPositionObjectSpace = 77,
    kTime0X = 87,
    kViewportWidth = 104,
    kViewportHeight = 105,
    kViewportSize = 108,
};

} // namespace

// For example, SEM_VIEWPORT gives 108 in SemanticEnumToAutoConstantType, which matches
// kViewportSize and returns ACT_VIEWPORT_SIZE. Some results, such as the light directions and
// ACT_TIME_0_X, also take an extra parameter in OGRE (light index, cycle length), which the caller
// has to supply.
std::optional<Act> EngineAutoConstantFor(int ogre18Number)
{
    switch (ogre18Number) {
    case kWorldMatrix: return Params::ACT_WORLD_MATRIX;
    case kViewMatrix: return Params::ACT_VIEW_MATRIX;
    case kInverseViewMatrix: return Params::ACT_INVERSE_VIEW_MATRIX;
    case kTransposeViewMatrix: return Params::ACT_TRANSPOSE_VIEW_MATRIX;
    case kInverseTransposeViewMatrix: return Params::ACT_INVERSE_TRANSPOSE_VIEW_MATRIX;
    case kProjectionMatrix: return Params::ACT_PROJECTION_MATRIX;
    case kInverseProjectionMatrix: return Params::ACT_INVERSE_PROJECTION_MATRIX;
    case kTransposeProjectionMatrix: return Params::ACT_TRANSPOSE_PROJECTION_MATRIX;
    case kWorldViewMatrix: return Params::ACT_WORLDVIEW_MATRIX;
    case kInverseWorldViewMatrix: return Params::ACT_INVERSE_WORLDVIEW_MATRIX;
    case kInverseTransposeWorldViewMatrix: return Params::ACT_INVERSE_TRANSPOSE_WORLDVIEW_MATRIX;
    case kWorldViewProjMatrix: return Params::ACT_WORLDVIEWPROJ_MATRIX;
    case kLightDirection: return Params::ACT_LIGHT_DIRECTION;
    case kLightDirectionViewSpace: return Params::ACT_LIGHT_DIRECTION_VIEW_SPACE;
    case kCameraPositionObjectSpace: return Params::ACT_CAMERA_POSITION_OBJECT_SPACE;
    case kTime0X: return Params::ACT_TIME_0_X;
    case kViewportWidth: return Params::ACT_VIEWPORT_WIDTH;
    case kViewportHeight: return Params::ACT_VIEWPORT_HEIGHT;
    case kViewportSize: return Params::ACT_VIEWPORT_SIZE;
    // The engine's normal matrix is the inverse-transposed world-view as 3x3,
    // which is what the host's extension constant 129 delivers.
    case kAutoConstantNormalMatrix3x3: return Params::ACT_NORMAL_MATRIX;
    // Callers must test the result before use: -2, 130 and 131 end up here like any unlisted
    // number.
    default: return std::nullopt;
    }
}
