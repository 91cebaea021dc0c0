// The technique, material, sampler and uniform records.
#include "VexaOgreAppGLTF/Records.h"

#include <cstring>

namespace GLTFUtils {

namespace {

// Every field after the two lists, copied as one block.
void CopyTechniqueStates(QKTechniqueData& to, const QKTechniqueData& from)
{
    // The array members cannot be assigned directly, hence memcpy with the size of the whole
    // member. Copy constructor and assignment both rely on this function, so a state added to the
    // record has to be added here too.
    std::memcpy(to.blendColor, from.blendColor, sizeof to.blendColor);
    std::memcpy(to.blendEquationSeparate, from.blendEquationSeparate, sizeof to.blendEquationSeparate);
    std::memcpy(to.blendFuncSeparate, from.blendFuncSeparate, sizeof to.blendFuncSeparate);
    to.cullFace = from.cullFace;
    to.depthFunc = from.depthFunc;
    to.depthMask = from.depthMask;
    std::memcpy(to.depthRange, from.depthRange, sizeof to.depthRange);
    to.frontFace = from.frontFace;
    to.lineWidth = from.lineWidth;
    std::memcpy(to.polygonOffset, from.polygonOffset, sizeof to.polygonOffset);
    std::memcpy(to.scissor, from.scissor, sizeof to.scissor);
}

} // namespace

// Both lists start empty. No state from blendColor onwards is assigned here, so whoever creates
// the record fills them in.
QKTechniqueData::QKTechniqueData() : enable(0, 8), disable(0, 8) {}

QKTechniqueData::QKTechniqueData(const QKTechniqueData& o) : enable(o.enable), disable(o.disable)
{
    CopyTechniqueStates(*this, o);
}

QKTechniqueData::~QKTechniqueData() = default;

// Has to cover the same members as the copy constructor, or the two kinds of copy would differ.
QKTechniqueData& QKTechniqueData::operator=(const QKTechniqueData& o)
{
    enable = o.enable;
    disable = o.disable;
    CopyTechniqueStates(*this, o);
    return *this;
}

// Assigns no colour and no shininess; the creator of the record provides them.
QKMaterialData::QKMaterialData() {}

QKMaterialData& QKMaterialData::operator=(const QKMaterialData& o)
{
    std::memcpy(diffuse, o.diffuse, sizeof diffuse);
    std::memcpy(specular, o.specular, sizeof specular);
    std::memcpy(ambient, o.ambient, sizeof ambient);
    std::memcpy(extraColor, o.extraColor, sizeof extraColor);
    shininess = o.shininess;
    return *this;
}

// All five fields get a start value, so a sampler record can be copied or read without being
// filled first.
QKTextureData::QKTextureData() : magFilter(3), minFilter(3), mipFilter(0), addressModeU(2), addressModeV(2) {}

QKTextureData& QKTextureData::operator=(const QKTextureData& o)
{
    magFilter = o.magFilter;
    minFilter = o.minFilter;
    mipFilter = o.mipFilter;
    addressModeU = o.addressModeU;
    addressModeV = o.addressModeV;
    return *this;
}

// Only name is set up by its own constructor. ClearedUniform in the effects code shows the pattern
// to follow: set semantic, dataType and value before the record is used.
UniformsData::UniformsData() {}

UniformsData::UniformsData(const UniformsData& o) : semantic(o.semantic), dataType(o.dataType), name(o.name)
{
    // Copies the full storage of sixteen doubles whatever dataType says, so a sampler's integer
    // and a matrix's doubles survive alike without a case for each type.
    std::memcpy(&value, &o.value, sizeof value);
}

UniformsData::~UniformsData() = default;

UniformsData& UniformsData::operator=(const UniformsData& o)
{
    semantic = o.semantic;
    dataType = o.dataType;
    std::memcpy(&value, &o.value, sizeof value);
    // The name is assigned as an object rather than by memcpy, because CString manages its own
    // text.
    name = o.name;
    return *this;
}

UniformParam::UniformParam() {}
// This record has no value member, so copying the three fields is enough.
UniformParam::UniformParam(const UniformParam& o) : semantic(o.semantic), dataType(o.dataType), name(o.name) {}
UniformParam::~UniformParam() = default;

UniformParam& UniformParam::operator=(const UniformParam& o)
{
    semantic = o.semantic;
    dataType = o.dataType;
    name = o.name;
    return *this;
}

} // namespace GLTFUtils
