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

// One loop per kind and number of components, chosen once per stream: the
// work per record is then only its conversions, and a stream of a million
// records fills as fast as a plain copy loop would.
template <int Components>
struct FloatWriter {
    static void Write(const GLTFUtils::VertexElementData* records, std::size_t count, std::uint8_t* out)
    {
        for (std::size_t i = 0; i < count; ++i) {
            float values[Components];
            for (int c = 0; c < Components; ++c)
                values[c] = static_cast<float>(records[i].value.d[c]);
            std::memcpy(out, values, sizeof values);
            out += sizeof values;
        }
    }
};

template <int Components>
struct ShortWriter {
    static void Write(const GLTFUtils::VertexElementData* records, std::size_t count, std::uint8_t* out)
    {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t values[Components];
            for (int c = 0; c < Components; ++c)
                values[c] = static_cast<std::uint16_t>(records[i].value.i[c] & 0xFFFF);
            std::memcpy(out, values, sizeof values);
            out += sizeof values;
        }
    }
};

template <template <int> class Writer>
void WriteWith(int components, const GLTFUtils::VertexElementData* records, std::size_t count, std::uint8_t* out)
{
    switch (components) {
    case 1: Writer<1>::Write(records, count, out); break;
    case 2: Writer<2>::Write(records, count, out); break;
    case 3: Writer<3>::Write(records, count, out); break;
    default: Writer<4>::Write(records, count, out); break;
    }
}

// Unknown types hold one float of zeros per record.
void WriteRecords(const VertexElementArray& records, std::size_t count, const ElementRow& row, std::uint8_t* out)
{
    switch (row.kind) {
    case ComponentKind::Float:
        WriteWith<FloatWriter>(row.components, records.data(), count, out);
        break;
    case ComponentKind::Short:
        WriteWith<ShortWriter>(row.components, records.data(), count, out);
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
    auto* out = static_cast<std::uint8_t*>(buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    WriteRecords(records, std::min(count, records.size()), row, out);
    buffer->unlock();
    return buffer;
}
