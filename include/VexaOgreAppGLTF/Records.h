// Value records that cross the library's interface. Their memory layout is
// shared with the host, which fills them and reads some at fixed places.
// Their constructors and assignment operators copy values only: they need no
// context and no engine, and throw nothing but allocation failures.
#pragma once

#include "platform/AcArray.h"
#include "platform/AcGe.h"
#include "platform/CString.h"
#include "platform/Export.h"

#include <OgreHardwareVertexBuffer.h>

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Small fixed-size vectors. Components are public and stored in the order
// x, y, z, w. Only OSGVec3d initialises itself; the others cost nothing to
// create in large arrays before the host fills them.
// The copy constructors are declared (as the compiler's own) because a class
// with its own copy assignment would otherwise copy-construct only through a
// deprecated implicit constructor. For the aggregates that holds up to C++17;
// from C++20 on a declared constructor would end aggregate initialisation,
// so there they keep the implicit ones.
#if __cplusplus < 202002L
#define VX_AGGREGATE_COPYABLE(T) T() = default; T(const T& other) = default;
#else
#define VX_AGGREGATE_COPYABLE(T)
#endif

class VX_API OSGVec2b {
public:
    OSGVec2b();
    OSGVec2b(unsigned char x, unsigned char y);
    OSGVec2b(const OSGVec2b& other) = default;
    OSGVec2b& operator=(const OSGVec2b& other);
    unsigned char x, y;
};

class VX_API OSGVec3b {
public:
    VX_AGGREGATE_COPYABLE(OSGVec3b)
    OSGVec3b& operator=(const OSGVec3b& other);
    unsigned char x, y, z;
};

class VX_API OSGVec4b {
public:
    VX_AGGREGATE_COPYABLE(OSGVec4b)
    OSGVec4b& operator=(const OSGVec4b& other);
    unsigned char x, y, z, w;
};

class VX_API OSGVec2s {
public:
    VX_AGGREGATE_COPYABLE(OSGVec2s)
    OSGVec2s& operator=(const OSGVec2s& other);
    short x, y;
};

class VX_API OSGVec3s {
public:
    VX_AGGREGATE_COPYABLE(OSGVec3s)
    OSGVec3s& operator=(const OSGVec3s& other);
    short x, y, z;
};

class VX_API OSGVec4s {
public:
    OSGVec4s();
    OSGVec4s(short x, short y, short z, short w);
    OSGVec4s(const OSGVec4s& other) = default;
    OSGVec4s& operator=(const OSGVec4s& other);
    short x, y, z, w;
};

class VX_API OSGVec2UI {
public:
    OSGVec2UI();
    OSGVec2UI(unsigned int x, unsigned int y);
    OSGVec2UI(const OSGVec2UI& other) = default;
    OSGVec2UI& operator=(const OSGVec2UI& other);
    unsigned int x, y;
};

class VX_API OSGVec4UI {
public:
    OSGVec4UI();
    OSGVec4UI(unsigned int x, unsigned int y, unsigned int z, unsigned int w);
    OSGVec4UI(const OSGVec4UI& other) = default;
    OSGVec4UI& operator=(const OSGVec4UI& other);
    unsigned int x, y, z, w;
};

class VX_API OSGVec2f {
public:
    OSGVec2f();
    OSGVec2f(float x, float y);
    OSGVec2f(const OSGVec2f& other) = default;
    OSGVec2f& operator=(const OSGVec2f& other);
    float x, y;
};

class VX_API OSGVec3f {
public:
    OSGVec3f();
    OSGVec3f(float x, float y, float z);
    OSGVec3f(const OSGVec3f& other) = default;
    OSGVec3f& operator=(const OSGVec3f& other);
    float x, y, z;
};

class VX_API OSGVec4f {
public:
    OSGVec4f();
    OSGVec4f(float x, float y, float z, float w);
    OSGVec4f(const OSGVec4f& other) = default;
    OSGVec4f& operator=(const OSGVec4f& other);
    float x, y, z, w;
};

class VX_API OSGVec2d {
public:
    VX_AGGREGATE_COPYABLE(OSGVec2d)
    OSGVec2d& operator=(const OSGVec2d& other);
    double x, y;
};

class VX_API OSGVec3d {
public:
    OSGVec3d(); // (0, 0, 0)
    OSGVec3d(double x, double y, double z);
    OSGVec3d(const OSGVec3d& other) = default;
    OSGVec3d& operator=(const OSGVec3d& other);
    double x, y, z;
};

class VX_API OSGVec4d {
public:
    VX_AGGREGATE_COPYABLE(OSGVec4d)
    OSGVec4d& operator=(const OSGVec4d& other);
    double x, y, z, w;
};

// A colour of four 32-bit components. No operation of the library reads it.
class VX_API QKColor {
public:
    VX_AGGREGATE_COPYABLE(QKColor)
    QKColor& operator=(const QKColor& other);
    float r, g, b, a;
};

namespace GLTFUtils {

// ---------------------------------------------------------------------------
// Vertex records.

// One vertex of an immediate mesh or of a shader sub-mesh.
struct VX_API PositionData {
    PositionData(); // all zero
    PositionData(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGePoint2d& uv);
    PositionData(const PositionData& other);
    PositionData& operator=(const PositionData& other);

    AcGePoint3d position;
    AcGeVector3d normal;
    AcGePoint2d uv;
};

// One value of one extra vertex (or instance) attribute. The double view of
// `value` carries float and colour components, the integer view the short
// components (of which the low 16 bits are used). `index` + 1 is the
// texture-coordinate set the attribute is declared on (low 16 bits read).
struct VX_API VertexElementData {
    VX_AGGREGATE_COPYABLE(VertexElementData)
    VertexElementData& operator=(const VertexElementData& other); // bitwise

    Ogre::VertexElementType type;
    union {
        double d[16];
        std::int32_t i[32];
    } value;
    std::int32_t index;
};

// Vertex streams that have an attribute name in the host's shaders.
enum OgreVertexElementSemantic : std::int32_t {
    OVES_POSITION = 1,
    OVES_NORMAL = 4,
    OVES_TEXCOORD0 = 7,
    OVES_TEXCOORD1 = 10,
    OVES_TEXCOORD2 = 11,
    OVES_TEXCOORD3 = 12,
    OVES_TEXCOORD4 = 13,
    OVES_TEXCOORD5 = 14,
    OVES_TEXCOORD6 = 15,
    OVES_TEXCOORD7 = 16,
};

// ---------------------------------------------------------------------------
// glTF vocabulary.

enum eQK_Semantic : std::int32_t {
    SEM_NONE = 0,
    SEM_MODELVIEW = 1,
    SEM_MODELVIEWINVERSE = 2,
    SEM_MODELVIEWPROJECTION = 3,
    SEM_MODEL = 4,
    SEM_MODELVIEWINVERSETRANSPOSE = 5,
    SEM_PROJECTION = 6,
    SEM_PROJECTIONINVERSE = 7,
    SEM_NDCWINDOW = 8,
    SEM_WINDOWPROJ = 9,
    SEM_VIEW = 10,
    SEM_VIEWINVERSE = 11,
    SEM_VIEWTRANSPOSE = 12,
    SEM_VIEWINVERSETRANSPOSE = 13,
    SEM_PROJECTIONTRANSPOSE = 14,
    SEM_OGRELIGHTPOS = 15,
    SEM_LIGHTDIRECTION = 16,
    SEM_OGRECAMERAPOS = 17,
    SEM_OGRETIME_0_X = 18,
    SEM_VIEWPORTWIDTH = 19,
    SEM_VIEWPORTHEIGHT = 20,
    SEM_VIEWPORT = 21,
    SEM_OGREFLAG = 22,
    SEM_OGREROADALPHA = 23,
    SEM_OGRETINALPHA = 24,
    SEM_POSITION = 25,
    SEM_NORMAL = 26,
    SEM_TEXCOORD_0 = 27,
    SEM_TEXCOORD_1 = 28,
    SEM_TEXCOORD_2 = 29,
    SEM_TEXCOORD_3 = 30,
    SEM_TEXCOORD_4 = 31,
    SEM_TEXCOORD_5 = 32,
    SEM_TEXCOORD_6 = 33,
    SEM_TEXCOORD_7 = 34,
    SEM_BATCHID = 35,
    SEM_JOINTMATRIX = 36,
};

// OpenGL type numbers as glTF 1.0 writes them.
enum eQK_DataType : std::int32_t {
    DT_NONE = 0,
    DT_UNSIGNED_SHORT = 5123,
    DT_INT = 5124,
    DT_FLOAT = 5126,
    DT_FLOAT_VEC2 = 35664,
    DT_FLOAT_VEC3 = 35665,
    DT_FLOAT_VEC4 = 35666,
    DT_FLOAT_MAT3 = 35675,
    DT_FLOAT_MAT4 = 35676,
    DT_SAMPLER_2D = 35678,
};

// OpenGL blend equations.
enum eQK_SceneBlendOperation : std::int32_t {
    SBO_FUNC_ADD = 32774,
    SBO_FUNC_SUBTRACT = 32778,
    SBO_FUNC_REVERSE_SUBTRACT = 32779,
};

// OpenGL blend factors.
enum eQK_SceneBlendFactor : std::int32_t {
    SBF_GL_ZERO = 0,
    SBF_GL_ONE = 1,
    SBF_GL_SRC_COLOR = 768,
    SBF_GL_ONE_MINUS_SRC_COLOR = 769,
    SBF_GL_SRC_ALPHA = 770,
    SBF_GL_ONE_MINUS_SRC_ALPHA = 771,
    SBF_GL_DST_ALPHA = 772,
    SBF_GL_ONE_MINUS_DST_ALPHA = 773,
    SBF_GL_DST_COLOR = 774,
    SBF_GL_ONE_MINUS_DST_COLOR = 775,
    SBF_GL_SRC_ALPHA_SATURATE = 776,
};

// OpenGL depth comparisons.
enum eQK_CompareFunction : std::int32_t {
    CF_GL_NEVER = 512,
    CF_GL_LESS = 513,
    CF_GL_EQUAL = 514,
    CF_GL_LEQUAL = 515,
    CF_GL_GREATER = 516,
    CF_GL_NOTEQUAL = 517,
    CF_GL_GEQUAL = 518,
    CF_GL_ALWAYS = 519,
};

// ---------------------------------------------------------------------------
// Technique and material records.

// The `states` of a glTF 1.0 technique.
struct VX_API QKTechniqueData {
    QKTechniqueData();
    QKTechniqueData(const QKTechniqueData& other);
    ~QKTechniqueData();
    QKTechniqueData& operator=(const QKTechniqueData& other);

    AcArray<int> enable;
    AcArray<int> disable;
    float blendColor[4];
    std::int32_t blendEquationSeparate[2];
    std::int32_t blendFuncSeparate[4];
    std::int32_t cullFace;
    std::int32_t depthFunc;
    std::int16_t depthMask;
    float depthRange[2];
    std::int32_t frontFace;
    float lineWidth;
    float polygonOffset[2];
    std::int32_t scissor[4];
};

// The colours of a glTF material.
struct VX_API QKMaterialData {
    QKMaterialData();
    QKMaterialData(const QKMaterialData& other) = default;
    QKMaterialData& operator=(const QKMaterialData& other);

    float diffuse[4];
    float specular[4];
    float ambient[4];
    float extraColor[4];
    std::int32_t shininess;
};

// The sampler of one texture, in OGRE's enumeration numbers.
struct VX_API QKTextureData {
    QKTextureData(); // (3, 3, 0, 2, 2)
    QKTextureData(const QKTextureData& other) = default;
    QKTextureData& operator=(const QKTextureData& other);

    std::int32_t magFilter;
    std::int32_t minFilter;
    std::int32_t mipFilter;
    std::int32_t addressModeU;
    std::int32_t addressModeV;
};

// Beyond the host interface these records belong to (an addition of this
// library): what CCreateGLTFObj::CreateMaterialEx reads beyond the technique
// CreateMaterial, as flags that may be combined.
enum eQK_MaterialReading : std::uint32_t {
    MR_NONE = 0,
    // Each sampler's addressModeV for the V direction (addressModeU keeps U and W).
    MR_ADDRESS_MODE_V = 1,
    // The technique's blending switch (3042), blendFuncSeparate and
    // blendEquationSeparate, in place of alpha blending for every material.
    MR_BLEND_STATE = 2,
};

// One uniform of a GPU program: an engine-supplied semantic, or a value
// (scalar, vector, 3x3 or 4x4 matrix row by row, or an integer / sampler unit).
struct VX_API UniformsData {
    UniformsData();
    UniformsData(const UniformsData& other);
    ~UniformsData();
    UniformsData& operator=(const UniformsData& other);

    eQK_Semantic semantic;
    eQK_DataType dataType;
    union {
        double d[16];
        std::int32_t i;
    } value;
    CString name;
};

// A uniform bound by semantic only.
struct VX_API UniformParam {
    UniformParam();
    UniformParam(const UniformParam& other);
    ~UniformParam();
    UniformParam& operator=(const UniformParam& other);

    eQK_Semantic semantic;
    eQK_DataType dataType;
    CString name;
};

// A colour of four floats: red, green, blue, alpha.
class VX_API VXColorValve {
public:
    VXColorValve();
    VXColorValve(float r, float g, float b, float a);
    VXColorValve(const VXColorValve& other) = default;
    VXColorValve& operator=(const VXColorValve& other);
    float r, g, b, a;
};

} // namespace GLTFUtils

// Array types of the exported operations.
using PositionDataArray = AcArray<GLTFUtils::PositionData, AcArrayObjectCopyReallocator<GLTFUtils::PositionData>>;
using IndexArray = AcArray<unsigned short, AcArrayMemCopyReallocator<unsigned short>>;
using VertexElementArray = std::vector<GLTFUtils::VertexElementData>;
using AttributeArrays = AcArray<VertexElementArray, AcArrayObjectCopyReallocator<VertexElementArray>>;
using Vec3fArray = AcArray<OSGVec3f, AcArrayObjectCopyReallocator<OSGVec3f>>;
using Vec2fArray = AcArray<OSGVec2f, AcArrayObjectCopyReallocator<OSGVec2f>>;

#undef VX_AGGREGATE_COPYABLE
