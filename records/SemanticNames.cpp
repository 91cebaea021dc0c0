// The semantic strings a glTF technique may give its uniforms and attributes.
#include "VexaOgreAppGLTF/GLTFUtils.h"

#include <iterator>

namespace GLTFUtils {

namespace {

struct NamedSemantic {
    const char* name;
    eQK_Semantic semantic;
};

// Semantics without an entry (the inverse and transposed matrices, the
// light direction, the viewport sizes) are only ever set by the host itself.
const NamedSemantic kNamedSemantics[] = {
    {"MODELVIEW", SEM_MODELVIEW},
    {"CESIUM_RTC_MODELVIEW", SEM_MODELVIEW},
    {"MODEL", SEM_MODEL},
    {"MODELVIEWPROJECTION", SEM_MODELVIEWPROJECTION},
    {"OGRELIGHTPOS", SEM_OGRELIGHTPOS},
    {"OGRECAMERAPOS", SEM_OGRECAMERAPOS},
    {"OGRETIME_0_X", SEM_OGRETIME_0_X},
    {"OGREFLAG", SEM_OGREFLAG},
    {"OGREROADALPHA", SEM_OGREROADALPHA},
    {"OGRETINALPHA", SEM_OGRETINALPHA},
    {"NORMAL", SEM_NORMAL},
    {"MODELVIEWINVERSETRANSPOSE", SEM_MODELVIEWINVERSETRANSPOSE},
    {"PROJECTION", SEM_PROJECTION},
    {"POSITION", SEM_POSITION},
    {"TEXCOORD_0", SEM_TEXCOORD_0},
    {"TEXCOORD_1", SEM_TEXCOORD_1},
    {"TEXCOORD_2", SEM_TEXCOORD_2},
    {"TEXCOORD_3", SEM_TEXCOORD_3},
    {"TEXCOORD_4", SEM_TEXCOORD_4},
    {"TEXCOORD_5", SEM_TEXCOORD_5},
    {"TEXCOORD_6", SEM_TEXCOORD_6},
    {"TEXCOORD_7", SEM_TEXCOORD_7},
    {"BATCHID", SEM_BATCHID},
    {"_BATCHID", SEM_BATCHID},
    {"NDCWINDOW", SEM_NDCWINDOW},
    {"WINDOWPROJ", SEM_WINDOWPROJ},
    {"JOINTMATRIX", SEM_JOINTMATRIX},
};

} // namespace

eQK_Semantic SemanticToEnum(const CString& name)
{
    for (const NamedSemantic& entry : kNamedSemantics)
        if (name.CompareNoCase(entry.name) == 0)
            return entry.semantic;
    return SEM_NONE;
}

bool IsOgreSemantic(eQK_Semantic semantic)
{
    // Values the host sets and changes later, not quantities the engine supplies.
    return semantic == SEM_OGREFLAG || semantic == SEM_OGREROADALPHA || semantic == SEM_OGRETINALPHA;
}

eQK_DataType NumberToDataType(int number)
{
    // Unlisted type numbers pass too: the callers act only on the listed ones.
    return static_cast<eQK_DataType>(number);
}

} // namespace GLTFUtils
