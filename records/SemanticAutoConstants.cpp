// Which engine auto constant supplies a semantic, in OGRE 1.8's numbering
// (the numbers are part of the exported interface; records/AutoConstantBridge
// translates them for this engine).
#include "VexaOgreAppGLTF/GLTFUtils.h"

namespace GLTFUtils {

namespace {

constexpr int kNoAutoConstant = -2;

// The inverse-transposed model-view comes as a 4x4 or as the 3x3 normal
// matrix; for any other type there is nothing the engine could supply.
int ModelViewInverseTransposeFor(eQK_DataType dataType)
{
    switch (dataType) {
    case DT_FLOAT_MAT4: return 23; // ACT_INVERSE_TRANSPOSE_WORLDVIEW_MATRIX
    case DT_FLOAT_MAT3: return 129; // the host engine's 3x3 normal matrix
    default: return kNoAutoConstant;
    }
}

} // namespace

int SemanticEnumToAutoConstantType(eQK_Semantic semantic, eQK_DataType dataType)
{
    switch (semantic) {
    case SEM_MODELVIEW: return 20; // ACT_WORLDVIEW_MATRIX
    case SEM_MODELVIEWINVERSE: return 21; // ACT_INVERSE_WORLDVIEW_MATRIX
    case SEM_MODELVIEWPROJECTION: return 24; // ACT_WORLDVIEWPROJ_MATRIX
    case SEM_MODEL: return 0; // ACT_WORLD_MATRIX
    case SEM_MODELVIEWINVERSETRANSPOSE: return ModelViewInverseTransposeFor(dataType);
    case SEM_PROJECTION: return 12; // ACT_PROJECTION_MATRIX
    case SEM_PROJECTIONINVERSE: return 13; // ACT_INVERSE_PROJECTION_MATRIX
    case SEM_NDCWINDOW: return 130; // the host engine's device-to-window matrix
    case SEM_WINDOWPROJ: return 131; // the host engine's window projection
    case SEM_VIEW: return 8; // ACT_VIEW_MATRIX
    case SEM_VIEWINVERSE: return 9; // ACT_INVERSE_VIEW_MATRIX
    case SEM_VIEWTRANSPOSE: return 10; // ACT_TRANSPOSE_VIEW_MATRIX
    case SEM_VIEWINVERSETRANSPOSE: return 11; // ACT_INVERSE_TRANSPOSE_VIEW_MATRIX
    case SEM_PROJECTIONTRANSPOSE: return 14; // ACT_TRANSPOSE_PROJECTION_MATRIX
    case SEM_OGRELIGHTPOS: return 48; // ACT_LIGHT_DIRECTION_VIEW_SPACE
    case SEM_LIGHTDIRECTION: return 46; // ACT_LIGHT_DIRECTION
    case SEM_OGRECAMERAPOS: return 77; // ACT_CAMERA_POSITION_OBJECT_SPACE
    case SEM_OGRETIME_0_X: return 87; // ACT_TIME_0_X
    case SEM_VIEWPORTWIDTH: return 104; // ACT_VIEWPORT_WIDTH
    case SEM_VIEWPORTHEIGHT: return 105; // ACT_VIEWPORT_HEIGHT
    case SEM_VIEWPORT: return 108; // ACT_VIEWPORT_SIZE
    default: return kNoAutoConstant; // plain values, host-set values, attributes
    }
}

} // namespace GLTFUtils
