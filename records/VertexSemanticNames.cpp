// The attribute names the host's shaders give each vertex stream.
#include "VexaOgreAppGLTF/GLTFUtils.h"

namespace GLTFUtils {

CString OgreVertexElementSemanticToName(OgreVertexElementSemantic semantic)
{
    // Texture sets 1 to 7 sit at 10 to 16, not right after set 0 at 7: the
    // values 8 and 9 are OGRE's binormal and tangent and have no name.
    switch (semantic) {
    case OVES_POSITION: return "VXvertex";
    case OVES_NORMAL: return "VXnormal";
    case OVES_TEXCOORD0: return "VXuv0";
    case OVES_TEXCOORD1: return "VXuv1";
    case OVES_TEXCOORD2: return "VXuv2";
    case OVES_TEXCOORD3: return "VXuv3";
    case OVES_TEXCOORD4: return "VXuv4";
    case OVES_TEXCOORD5: return "VXuv5";
    case OVES_TEXCOORD6: return "VXuv6";
    case OVES_TEXCOORD7: return "VXuv7";
    }
    return CString();
}

} // namespace GLTFUtils
