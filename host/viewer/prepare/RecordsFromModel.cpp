/*
 * Turns objects of a loaded glTF model into the records the library takes. Render states are
 * copied across, sampler numbers are mapped to the records' own constants, and colours and
 * uniforms are read from JSON through one list of doubles. That list is empty when the JSON has
 * the wrong shape, which is how defaults and zeros come about without an error here. Colours,
 * shininess and integer uniforms are clamped before they are narrowed, and matrices change from
 * column order to row order. The functions share no state and can be called in any order.
 */
#include "RecordsFromModel.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

namespace prepare {

namespace {

using namespace GLTFUtils;

constexpr int kFoNone = 0, kFoPoint = 1, kFoLinear = 2;
constexpr int kTamWrap = 0, kTamMirror = 1, kTamClamp = 2;
// Tested apart from the DT_ types, since a boolean is stored as an integer but only ever as 0 or
// 1.
constexpr int kBool = 35670;

// Any number but NEAREST gives linear, an unknown one included.
int MagFilter(int glFilter)
{
    return glFilter == gltf::gl::NEAREST ? kFoPoint : kFoLinear;
}

// glTF packs two choices into one number; the record wants them apart. LINEAR_MIPMAP_NEAREST, for
// example, gives min linear and mip point. The two filters without a mipmap part give kFoNone.
void MinFilter(int glFilter, int& min, int& mip)
{
    switch (glFilter) {
    case gltf::gl::NEAREST: min = kFoPoint; mip = kFoNone; break;
    case gltf::gl::LINEAR: min = kFoLinear; mip = kFoNone; break;
    case gltf::gl::NEAREST_MIPMAP_NEAREST: min = kFoPoint; mip = kFoPoint; break;
    case gltf::gl::LINEAR_MIPMAP_NEAREST: min = kFoLinear; mip = kFoPoint; break;
    case gltf::gl::NEAREST_MIPMAP_LINEAR: min = kFoPoint; mip = kFoLinear; break;
    // Takes LINEAR_MIPMAP_LINEAR and any unknown number.
    default: min = kFoLinear; mip = kFoLinear; break;
    }
}

int Addressing(int glWrap)
{
    switch (glWrap) {
    case gltf::gl::MIRRORED_REPEAT: return kTamMirror;
    case gltf::gl::CLAMP_TO_EDGE: return kTamClamp;
    // Plain repeat, and any unknown number too.
    default: return kTamWrap;
    }
}

// Number of doubles a value type takes in the record, 0 for others.
size_t DoublesOf(int type)
{
    switch (type) {
    case DT_FLOAT: return 1;
    case DT_FLOAT_VEC2: return 2;
    case DT_FLOAT_VEC3: return 3;
    case DT_FLOAT_VEC4: return 4;
    case DT_FLOAT_MAT3: return 9;
    case DT_FLOAT_MAT4: return 16;
    // Zero sends the type down the integer branch of UniformRecord.
    default: return 0;
    }
}

// A number or a boolean gives a list of one, an array of numbers its items in order. Anything else
// gives an empty list: a string, null, an object, or an array holding even one item that is not a
// number, so a half-read array never gets out.
std::vector<double> NumbersOf(const gltf::Json& value)
{
    std::vector<double> out;
    if (value.is_number()) {
        out.push_back(value.get<double>());
    } else if (value.is_boolean()) {
        out.push_back(value.get<bool>() ? 1 : 0);
    } else if (value.is_array()) {
        for (const gltf::Json& item : value) {
            if (!item.is_number())
                return {};
            out.push_back(item.get<double>());
        }
    }
    return out;
}

// Converting a double beyond the target's range is undefined; the checked
// model keeps uniform integers in range, and colours and shininess keep
// their meaning when clamped to what the record holds.
std::int32_t ClampedInteger(double value)
{
    // Both limits are exact as doubles, so a clamped value converts without overflow. The cast
    // drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, kLowest, kHighest));
}

float ClampedFloat(double value)
{
    return static_cast<float>(std::clamp(value, -double(FLT_MAX), double(FLT_MAX)));
}

// Each component falls back on its own: [0.5, 0.5, 0.5] keeps those three and takes alpha 1 from
// the fallback. A value that is no list of numbers, such as a string, gives the whole fallback,
// and components past the fourth are ignored.
void FillColour(float (&out)[4], const gltf::Material& material, const char* name, float r, float g, float b)
{
    const gltf::Json* value = material.Value(name);
    const std::vector<double> numbers = value ? NumbersOf(*value) : std::vector<double>{};
    const float fallback[4] = {r, g, b, 1};
    for (size_t i = 0; i < 4; ++i)
        out[i] = i < numbers.size() ? ClampedFloat(numbers[i]) : fallback[i];
}

} // namespace

QKTechniqueData TechniqueRecord(const gltf::TechniqueStates& states)
{
    QKTechniqueData record;
    for (int capability : states.enable)
        record.enable.append(capability);
    for (int capability : states.disable)
        record.disable.append(capability);
    // The byte counts here and below come from the record's arrays, so each array in the states
    // must have the same element type and at least as many elements.
    std::memcpy(record.blendColor, states.blendColor.data(), sizeof(record.blendColor));
    std::memcpy(record.blendEquationSeparate, states.blendEquationSeparate.data(), sizeof(record.blendEquationSeparate));
    std::memcpy(record.blendFuncSeparate, states.blendFuncSeparate.data(), sizeof(record.blendFuncSeparate));
    record.cullFace = states.cullFace;
    record.depthFunc = states.depthFunc;
    record.depthMask = states.depthMask ? 1 : 0;
    std::memcpy(record.depthRange, states.depthRange.data(), sizeof(record.depthRange));
    record.frontFace = states.frontFace;
    record.lineWidth = states.lineWidth;
    std::memcpy(record.polygonOffset, states.polygonOffset.data(), sizeof(record.polygonOffset));
    std::memcpy(record.scissor, states.scissor.data(), sizeof(record.scissor));
    return record;
}

// Sets the filters and addressing only; the record's other fields stay as the caller left them.
void FillSamplerRecord(const gltf::Sampler& sampler, QKTextureData& record)
{
    record.magFilter = MagFilter(sampler.magFilter);
    MinFilter(sampler.minFilter, record.minFilter, record.mipFilter);
    record.addressModeU = Addressing(sampler.wrapS);
    record.addressModeV = Addressing(sampler.wrapT);
}

void FillMaterialRecord(const gltf::Material& material, QKMaterialData& record)
{
    FillColour(record.diffuse, material, "diffuse", 0.8f, 0.8f, 0.8f);
    FillColour(record.specular, material, "specular", 0, 0, 0);
    FillColour(record.ambient, material, "ambient", 0.2f, 0.2f, 0.2f);
    FillColour(record.extraColor, material, "emission", 0, 0, 0);
    const gltf::Json* shininess = material.Value("shininess");
    // The fraction is dropped, so 20.7 is stored as 20; a missing or non-numeric shininess gives
    // 0.
    record.shininess = shininess && shininess->is_number() ? ClampedInteger(shininess->get<double>()) : 0;
}

UniformsData UniformRecord(const std::string& glslName, const gltf::TechniqueParameter& parameter,
                           const gltf::Json* value)
{
    return UniformRecord(glslName, parameter.type, SemanticToEnum(parameter.semantic.c_str()), value);
}

UniformsData UniformRecord(const std::string& glslName, int type, eQK_Semantic semantic, const gltf::Json* value)
{
    UniformsData record;
    record.name = glslName.c_str();
    record.semantic = semantic;
    // A boolean is declared to the library as an integer; the test on kBool below still sees the
    // original type.
    record.dataType = NumberToDataType(type == kBool ? DT_INT : type);
    // Clears the whole value first, so a missing or too short one reads as zeros whichever member
    // the type uses.
    std::memset(&record.value, 0, sizeof(record.value));
    const std::vector<double> numbers = value ? NumbersOf(*value) : std::vector<double>{};
    const size_t doubles = DoublesOf(type);
    if (doubles == 0) {
        const bool truth = type == kBool;
        // Only the first number counts. For a boolean 0.5 gives 1, where the integer path would
        // cut it to 0.
        record.value.i = numbers.empty() ? 0 : truth ? (numbers[0] != 0 ? 1 : 0) : ClampedInteger(numbers[0]);
    } else if (numbers.size() >= doubles) {
        // 0 marks a scalar or a vector, which is copied in order; only matrices are transposed.
        const size_t side = doubles == 9 ? 3 : doubles == 16 ? 4 : 0;
        for (size_t k = 0; k < doubles; ++k) {
            // Row r, column c of the record is glTF's element c * side + r.
            const size_t from = side == 0 ? k : (k % side) * side + k / side;
            record.value.d[k] = numbers[from];
        }
    }
    return record;
}

// The translation, elements 12 to 14 in glTF, lands in the last column, entry[0][3] to
// entry[2][3].
AcGeMatrix3d ToAcGe(const gltf::Matrix& m)
{
    AcGeMatrix3d out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.entry[r][c] = m[static_cast<size_t>(c * 4 + r)];
    return out;
}

VertexElementArray AttributeRecords(const gltf::AttributeStream& s, const std::vector<std::uint32_t>& vertices,
                                    int set)
{
    // A stream without components still yields records of one float, and one with more than four
    // is cut to four.
    const size_t components = s.components == 0 ? 1 : std::min<size_t>(s.components, 4);
    GLTFUtils::VertexElementData record{};
    // Counts on from VET_FLOAT1, which needs the one- to four-float types to be consecutive in
    // OGRE's enumeration: 3 components give VET_FLOAT3.
    record.type = static_cast<Ogre::VertexElementType>(Ogre::VET_FLOAT1 + static_cast<int>(components) - 1);
    // Sets are counted from 1 by the caller and from 0 in the record.
    record.index = set - 1;
    VertexElementArray out(vertices.size(), record);
    for (size_t i = 0; i < vertices.size(); ++i)
        for (size_t c = 0; c < components; ++c)
            out[i].value.d[c] = s.At(vertices[i], c);
    return out;
}

} // namespace prepare
