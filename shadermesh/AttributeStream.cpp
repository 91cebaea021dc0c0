#include "shadermesh/AttributeStream.h"

#include "shadermesh/SubMeshAssembly.h"

#include <algorithm>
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

// One loop per kind and number of components, chosen once per stream, each
// writing the components straight through a typed pointer into the locked
// buffer: the compiler then turns it into one vectorised pass, as fast as a
// plain copy loop over the records.
template <int Components>
void WriteFloats(const GLTFUtils::VertexElementData* records, std::size_t count, float* out)
{
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < Components; ++c)
            out[i * Components + c] = static_cast<float>(records[i].value.d[c]);
}

template <int Components>
void WriteShorts(const GLTFUtils::VertexElementData* records, std::size_t count, std::uint16_t* out)
{
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < Components; ++c)
            out[i * Components + c] = static_cast<std::uint16_t>(records[i].value.i[c] & 0xFFFF);
}

void WriteFloatRecords(int components, const GLTFUtils::VertexElementData* records, std::size_t count, float* out)
{
    switch (components) {
    case 1: WriteFloats<1>(records, count, out); break;
    case 2: WriteFloats<2>(records, count, out); break;
    case 3: WriteFloats<3>(records, count, out); break;
    default: WriteFloats<4>(records, count, out); break;
    }
}

void WriteShortRecords(int components, const GLTFUtils::VertexElementData* records, std::size_t count,
                       std::uint16_t* out)
{
    switch (components) {
    case 1: WriteShorts<1>(records, count, out); break;
    case 2: WriteShorts<2>(records, count, out); break;
    case 3: WriteShorts<3>(records, count, out); break;
    default: WriteShorts<4>(records, count, out); break;
    }
}

// Unknown types hold one float of zeros per record.
void WriteRecords(const VertexElementArray& records, std::size_t count, const ElementRow& row, void* out)
{
    switch (row.kind) {
    case ComponentKind::Float:
        WriteFloatRecords(row.components, records.data(), count, static_cast<float*>(out));
        break;
    case ComponentKind::Short:
        WriteShortRecords(row.components, records.data(), count, static_cast<std::uint16_t*>(out));
        break;
    case ComponentKind::Unknown:
        std::memset(out, 0, count * sizeof(float) * static_cast<std::size_t>(row.components));
        break;
    }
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
    Ogre::HardwareVertexBufferSharedPtr buffer = NewStaticVertexBuffer(BytesPerRecord(row), count);
    if (perInstance) {
        buffer->setInstanceDataStepRate(1);
        buffer->setIsInstanceData(true);
    }
    void* out = buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
    WriteRecords(records, std::min(count, records.size()), row, out);
    buffer->unlock();
    return buffer;
}
