#include "shadermesh/AttributeStream.h"

#include <OgreHardwareBufferManager.h>

#include <cstdint>
#include <cstring>

namespace {

enum class ComponentKind { Float, Short, Unknown };

struct ElementRow {
    Ogre::VertexElementType declared;
    int components;
    ComponentKind kind;
};

// The host's element-type numbers. Type 4 carries four floats, so it is
// declared as four floats: a packed colour would read the first float's
// bytes as four channels. Unknown types get one float of zeros.
ElementRow RowOf(int type)
{
    switch (type) {
    case 0: return {Ogre::VET_FLOAT1, 1, ComponentKind::Float};
    case 1: return {Ogre::VET_FLOAT2, 2, ComponentKind::Float};
    case 2: return {Ogre::VET_FLOAT3, 3, ComponentKind::Float};
    case 3: return {Ogre::VET_FLOAT4, 4, ComponentKind::Float};
    case 4: return {Ogre::VET_FLOAT4, 4, ComponentKind::Float};
    case 5: return {Ogre::VET_SHORT1, 1, ComponentKind::Short};
    case 6: return {Ogre::VET_SHORT2, 2, ComponentKind::Short};
    case 7: return {Ogre::VET_SHORT3, 3, ComponentKind::Short};
    case 8: return {Ogre::VET_SHORT4, 4, ComponentKind::Short};
    default: return {Ogre::VET_FLOAT1, 1, ComponentKind::Unknown};
    }
}

// The host may send any 32-bit number as the type; reading it as a number
// keeps values outside the engine's enumeration well defined.
int ElementTypeOf(const GLTFUtils::VertexElementData& record)
{
    static_assert(sizeof record.type == sizeof(std::int32_t), "the type is a 32-bit value");
    std::int32_t type;
    std::memcpy(&type, &record.type, sizeof type);
    return type;
}

ElementRow RowOf(const VertexElementArray& records)
{
    return RowOf(records.empty() ? -1 : ElementTypeOf(records.front()));
}

std::size_t BytesPerRecord(const ElementRow& row)
{
    return Ogre::VertexElement::getTypeSize(row.declared);
}

std::uint8_t* WriteRecord(const GLTFUtils::VertexElementData& record, const ElementRow& row, std::uint8_t* out)
{
    for (int c = 0; c < row.components; ++c) {
        if (row.kind == ComponentKind::Float) {
            const float value = static_cast<float>(record.value.d[c]);
            std::memcpy(out, &value, sizeof value);
            out += sizeof value;
        } else if (row.kind == ComponentKind::Short) {
            const std::uint16_t value = static_cast<std::uint16_t>(record.value.i[c] & 0xFFFF);
            std::memcpy(out, &value, sizeof value);
            out += sizeof value;
        } else {
            std::memset(out, 0, sizeof(float));
            out += sizeof(float);
        }
    }
    return out;
}

} // namespace

AttributeLayout AttributeLayoutOf(const VertexElementArray& records)
{
    const ElementRow row = RowOf(records);
    return {row.declared, BytesPerRecord(row)};
}

Ogre::HardwareVertexBufferSharedPtr WriteAttributeStream(const VertexElementArray& records, std::size_t count,
                                                         bool perInstance)
{
    const ElementRow row = RowOf(records);
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        BytesPerRecord(row), count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    if (perInstance) {
        buffer->setInstanceDataStepRate(1);
        buffer->setIsInstanceData(true);
    }
    auto* out = static_cast<std::uint8_t*>(buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    for (std::size_t i = 0; i < count && i < records.size(); ++i)
        out = WriteRecord(records[i], row, out);
    buffer->unlock();
    return buffer;
}
