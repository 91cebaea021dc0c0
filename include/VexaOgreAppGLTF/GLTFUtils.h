// Translations from glTF 1.0 vocabulary to OGRE's. All functions are pure
// and total: every input has an answer, none needs a context or the engine,
// and none throws.
#pragma once

#include "Records.h"

namespace GLTFUtils {

// "VXvertex", "VXnormal", "VXuv0" ... "VXuv7"; empty for other values.
VX_API CString OgreVertexElementSemanticToName(OgreVertexElementSemantic semantic);

// A technique's semantic string (compared ignoring case); SEM_NONE otherwise.
VX_API eQK_Semantic SemanticToEnum(const CString& name);

// The OGRE 1.8 number of the auto constant that supplies a semantic, 129 to
// 131 for the three extension constants, or -2 when there is none.
VX_API int SemanticEnumToAutoConstantType(eQK_Semantic semantic, eQK_DataType dataType);

// The number itself, as the enumeration.
VX_API eQK_DataType NumberToDataType(int number);

// True for the library's own host-set semantics 22, 23 and 24.
VX_API bool IsOgreSemantic(eQK_Semantic semantic);

// OGRE enumeration numbers for OpenGL blend and compare constants.
VX_API int SceneBlendOperationToEnum(eQK_SceneBlendOperation operation);
VX_API int SceneBlendFactorToEnum(eQK_SceneBlendFactor factor);
VX_API int CompareFunctionToEnum(eQK_CompareFunction function);

} // namespace GLTFUtils
