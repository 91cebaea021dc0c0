// The host fills and reads these records in its own build, so their layout
// is part of the interface: any change here breaks the host silently.
// Offsets are those of x86_64 (LP64), the platform the host ships on.
#include "VexaOgreAppGLTF/Records.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

using namespace GLTFUtils;

// Plain values: contiguous components, nothing else, no virtual table.
// (Their own copy assignment keeps them from counting as trivially copyable;
// construction, copy construction and destruction stay trivial.)
template <class V, class Component, size_t N>
constexpr bool IsPackedVector()
{
    return std::is_standard_layout_v<V> && std::is_trivially_copy_constructible_v<V> &&
           std::is_trivially_destructible_v<V> && !std::is_polymorphic_v<V> &&
           sizeof(V) == N * sizeof(Component) && alignof(V) == alignof(Component);
}

static_assert(IsPackedVector<OSGVec2b, unsigned char, 2>());
static_assert(IsPackedVector<OSGVec3b, unsigned char, 3>());
static_assert(IsPackedVector<OSGVec4b, unsigned char, 4>());
static_assert(IsPackedVector<OSGVec2s, short, 2>());
static_assert(IsPackedVector<OSGVec3s, short, 3>());
static_assert(IsPackedVector<OSGVec4s, short, 4>());
static_assert(IsPackedVector<OSGVec2UI, unsigned int, 2>());
static_assert(IsPackedVector<OSGVec4UI, unsigned int, 4>());
static_assert(IsPackedVector<OSGVec2f, float, 2>());
static_assert(IsPackedVector<OSGVec3f, float, 3>());
static_assert(IsPackedVector<OSGVec4f, float, 4>());
static_assert(IsPackedVector<OSGVec2d, double, 2>());
static_assert(IsPackedVector<OSGVec3d, double, 3>());
static_assert(IsPackedVector<OSGVec4d, double, 4>());
static_assert(IsPackedVector<QKColor, std::uint32_t, 4>());
static_assert(sizeof(short) == 2 && sizeof(unsigned int) == 4 && sizeof(float) == 4);

static_assert(offsetof(OSGVec4f, x) == 0 && offsetof(OSGVec4f, y) == 4 && offsetof(OSGVec4f, z) == 8 &&
              offsetof(OSGVec4f, w) == 12);
static_assert(offsetof(OSGVec3d, x) == 0 && offsetof(OSGVec3d, y) == 8 && offsetof(OSGVec3d, z) == 16);

// A colour that shares OSGVec4f's layout.
static_assert(IsPackedVector<VXColorValve, float, 4>());
static_assert(offsetof(VXColorValve, r) == 0 && offsetof(VXColorValve, g) == 4 && offsetof(VXColorValve, b) == 8 &&
              offsetof(VXColorValve, a) == 12);

// One vertex: eight doubles, position, normal, uv.
static_assert(std::is_standard_layout_v<PositionData>);
static_assert(sizeof(AcGePoint3d) == 24 && sizeof(AcGeVector3d) == 24 && sizeof(AcGePoint2d) == 16);
static_assert(offsetof(PositionData, position) == 0);
static_assert(offsetof(PositionData, normal) == 24);
static_assert(offsetof(PositionData, uv) == 48);
static_assert(sizeof(PositionData) == 64);

// One attribute value, read by the host at fixed places and copied bitwise.
static_assert(std::is_standard_layout_v<VertexElementData>);
static_assert(std::is_trivially_copy_constructible_v<VertexElementData> &&
              std::is_trivially_destructible_v<VertexElementData>);
static_assert(sizeof(VertexElementData::type) == 4);
static_assert(sizeof(VertexElementData::value) == 16 * sizeof(double));
static_assert(offsetof(VertexElementData, type) == 0);
static_assert(offsetof(VertexElementData, value) == 8);
static_assert(offsetof(VertexElementData, index) == 136);
static_assert(sizeof(VertexElementData) == 144);

// The glTF enumerations travel as 32-bit values.
static_assert(sizeof(eQK_Semantic) == 4 && sizeof(eQK_DataType) == 4);
static_assert(sizeof(eQK_SceneBlendOperation) == 4 && sizeof(eQK_SceneBlendFactor) == 4 &&
              sizeof(eQK_CompareFunction) == 4);
static_assert(sizeof(OgreVertexElementSemantic) == 4);

// A uniform: semantic, data type, sixteen doubles, name.
static_assert(std::is_standard_layout_v<UniformsData>);
static_assert(sizeof(UniformsData::value) == 16 * sizeof(double));
static_assert(offsetof(UniformsData, semantic) == 0);
static_assert(offsetof(UniformsData, dataType) == 4);
static_assert(offsetof(UniformsData, value) == 8);
static_assert(offsetof(UniformsData, name) == 136);
static_assert(sizeof(UniformsData) == 136 + sizeof(CString));

static_assert(std::is_standard_layout_v<UniformParam>);
static_assert(offsetof(UniformParam, semantic) == 0);
static_assert(offsetof(UniformParam, dataType) == 4);
static_assert(offsetof(UniformParam, name) == 8);

// A sampler: five 32-bit numbers.
static_assert(std::is_standard_layout_v<QKTextureData>);
static_assert(offsetof(QKTextureData, magFilter) == 0);
static_assert(offsetof(QKTextureData, minFilter) == 4);
static_assert(offsetof(QKTextureData, mipFilter) == 8);
static_assert(offsetof(QKTextureData, addressModeU) == 12);
static_assert(offsetof(QKTextureData, addressModeV) == 16);
static_assert(sizeof(QKTextureData) == 20);

// Material colours: four colours of four floats, then the exponent.
static_assert(std::is_standard_layout_v<QKMaterialData>);
static_assert(offsetof(QKMaterialData, diffuse) == 0);
static_assert(offsetof(QKMaterialData, specular) == 16);
static_assert(offsetof(QKMaterialData, ambient) == 32);
static_assert(offsetof(QKMaterialData, extraColor) == 48);
static_assert(offsetof(QKMaterialData, shininess) == 64);
static_assert(sizeof(QKMaterialData) == 68);

// Technique states: the two lists, then the fixed-size states in order.
static_assert(std::is_standard_layout_v<QKTechniqueData>);
static_assert(offsetof(QKTechniqueData, enable) == 0);
static_assert(offsetof(QKTechniqueData, disable) == sizeof(AcArray<int>));
static_assert(offsetof(QKTechniqueData, blendColor) == 2 * sizeof(AcArray<int>));
static_assert(offsetof(QKTechniqueData, blendEquationSeparate) == offsetof(QKTechniqueData, blendColor) + 16);
static_assert(offsetof(QKTechniqueData, blendFuncSeparate) == offsetof(QKTechniqueData, blendColor) + 24);
static_assert(offsetof(QKTechniqueData, cullFace) == offsetof(QKTechniqueData, blendColor) + 40);
static_assert(offsetof(QKTechniqueData, depthFunc) == offsetof(QKTechniqueData, blendColor) + 44);
static_assert(offsetof(QKTechniqueData, depthMask) == offsetof(QKTechniqueData, blendColor) + 48);
static_assert(sizeof(QKTechniqueData::depthMask) == 2);
static_assert(offsetof(QKTechniqueData, depthRange) == offsetof(QKTechniqueData, blendColor) + 52);
static_assert(offsetof(QKTechniqueData, frontFace) == offsetof(QKTechniqueData, blendColor) + 60);
static_assert(offsetof(QKTechniqueData, lineWidth) == offsetof(QKTechniqueData, blendColor) + 64);
static_assert(offsetof(QKTechniqueData, polygonOffset) == offsetof(QKTechniqueData, blendColor) + 68);
static_assert(offsetof(QKTechniqueData, scissor) == offsetof(QKTechniqueData, blendColor) + 76);

} // namespace
