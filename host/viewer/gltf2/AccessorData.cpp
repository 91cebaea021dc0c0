/*
 * Turns accessors of a parsed glTF document into flat vectors of floats or of 32-bit indices. A
 * read goes from the accessor to SpanIn, which asks ViewBytes for the view's bytes and proves that
 * the requested elements fit in them; only then are elements loaded through the returned start and
 * stride. Sparse substitutions come last, written over values that are already in place. Nothing
 * is kept between calls except the running total in a caller's DecodeAllowance, and faults leave
 * as LoadError carrying the file name.
 */
#include "AccessorData.h"

#include "gltf/LoadError.h"

#include <algorithm>
#include <cstring>

namespace gltf2 {

namespace {

using gltf::LoadError;

std::string AccessorName(int index)
{
    return "accessor " + std::to_string(index);
}

// Zero stands for a component type that is not read here, doubles included. ReadAccessorFloats
// turns that zero into an error before using it as a size.
size_t ComponentBytes(int type)
{
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

// Matrices count as their flattened numbers, so a MAT4 element fills 16 consecutive floats. Zero
// marks an unknown type and has to be refused before anything divides by it.
int ComponentsOf(int type)
{
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT2: return 4;
    case TINYGLTF_TYPE_MAT3: return 9;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
    }
}

template <class T>
T Load(const std::uint8_t* at)
{
    // Copying the bytes avoids dereferencing a cast pointer: offsets and strides come from the
    // document, so the address need not be aligned for T.
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// One component; normalised integers map onto [0, 1] or [-1, 1].
float Component(int type, bool normalized, const std::uint8_t* at)
{
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const float v = Load<std::int8_t>(at);
        // The signed range has one more negative value than positive ones: -128 / 127 is about
        // -1.008, so the result is clamped to -1. The 16-bit case does the same for -32768.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        const float v = Load<std::uint8_t>(at);
        return normalized ? v / 255.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        const float v = Load<std::int16_t>(at);
        return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        const float v = Load<std::uint16_t>(at);
        return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_INT: return float(Load<std::int32_t>(at));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return float(Load<std::uint32_t>(at));
    // Floats end up here, and the normalized flag has no effect on them, nor on the 32-bit
    // integers above.
    default: return Load<float>(at);
    }
}

// Elements read from a buffer view, `count` of them from `offset` on.
struct ElementSpan {
    // Borrowed from the document's buffer, not a copy. It stays null for an accessor without a
    // buffer view, so it is read only after testing bufferView.
    const std::uint8_t* start = nullptr;
    size_t stride = 0;
};

// Proves that `count` elements lie inside the view and returns where they start and how far apart
// they are. Callers then index up to count - 1 without further bounds checks. `what` opens the
// error messages.
ElementSpan SpanIn(const tinygltf::Model& document, int viewIndex, size_t offset, size_t count, size_t elementSize,
                   size_t viewStride, const std::string& file, const std::string& what)
{
    size_t length = 0;
    const std::uint8_t* bytes = ViewBytes(document, viewIndex, file, length);
    // A stride of 0 means tightly packed. A given stride may exceed the element size, as in
    // interleaved vertex data, but a smaller one is refused because elements would overlap.
    const size_t stride = viewStride > 0 ? viewStride : elementSize;
    if (viewStride > 0 && viewStride < elementSize)
        throw LoadError(file, what + ": byteStride " + std::to_string(viewStride) + " is smaller than its " +
                                  std::to_string(elementSize) + "-byte elements");
    if (count > 0) {
        // Distance from the first element to the start of the last. The last element needs only
        // its own size, not a full stride: 3 elements of 12 bytes at stride 16 take 32 + 12 = 44
        // bytes, not 48.
        const size_t last = (count - 1) * stride;
        // Dividing back reveals a product that wrapped around size_t; a wrapped value could look
        // small enough to pass the range test below.
        if ((count - 1) != 0 && last / (count - 1) != stride)
            throw LoadError(file, what + " is too large");
        // The order matters. Each subtraction is reached only once the test before it has shown
        // that it cannot go below zero, and no sum is formed that could overflow.
        if (offset > length || last > length - offset || elementSize > length - offset - last)
            throw LoadError(file, what + " reads " + std::to_string(count) + " elements of " +
                                      std::to_string(elementSize) + " bytes, beyond the " + std::to_string(length) +
                                      " bytes of buffer view " + std::to_string(viewIndex));
    }
    return ElementSpan{bytes + offset, stride};
}

// Floats are taken as they are (normalisation concerns integers only): in
// one block when the elements are packed, element by element otherwise.
void CopyFloats(const ElementSpan& span, size_t count, size_t components, float* out)
{
    const size_t elementSize = components * sizeof(float);
    // VEC3 elements take 12 bytes: with stride 12 one memcpy moves them all, while with stride 32
    // the loop below picks 12 bytes out of each 32.
    if (span.stride == elementSize) {
        if (count > 0)
            std::memcpy(out, span.start, count * elementSize);
        return;
    }
    for (size_t e = 0; e < count; ++e)
        std::memcpy(out + e * components, span.start + e * span.stride, elementSize);
}

const tinygltf::Accessor& AccessorAt(const tinygltf::Model& document, int index, const std::string& file)
{
    if (index < 0 || size_t(index) >= document.accessors.size())
        throw LoadError(file, "there is no accessor " + std::to_string(index));
    return document.accessors[size_t(index)];
}

// Overwrites chosen elements of `out`, which must already hold accessor.count elements, either
// from the base view or zeros. Indices and replacement values are two parallel packed arrays, the
// values having the accessor's own component type and normalisation.
void ApplySparse(const tinygltf::Model& document, const tinygltf::Accessor& accessor, int index, FloatData& out,
                 const std::string& file)
{
    const auto& sparse = accessor.sparse;
    const std::string what = AccessorName(index) + "'s sparse ";
    if (sparse.count < 0 || size_t(sparse.count) > accessor.count)
        throw LoadError(file, what + "count " + std::to_string(sparse.count) + " is not within the accessor's " +
                                  std::to_string(accessor.count) + " elements");
    const size_t count = size_t(sparse.count);
    const size_t indexBytes = ComponentBytes(sparse.indices.componentType);
    const int indexType = sparse.indices.componentType;
    // Must come before indexBytes is used: the load in the loop treats any size other than 1 or 2
    // as four bytes.
    if (indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw LoadError(file, what + "indices have component type " +
                                  std::to_string(sparse.indices.componentType));
    const size_t components = size_t(out.components);
    const size_t valueSize = ComponentBytes(accessor.componentType) * components;
    const ElementSpan indices = SpanIn(document, sparse.indices.bufferView, size_t(std::max(0, sparse.indices.byteOffset)),
                                       count, indexBytes, 0, file, what + "indices");
    const ElementSpan values = SpanIn(document, sparse.values.bufferView, size_t(std::max(0, sparse.values.byteOffset)),
                                      count, valueSize, 0, file, what + "values");
    // Indices need not ascend here, and when one is repeated the later value wins. For a VEC3
    // accessor, index 5 replaces floats 15 to 17.
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = indices.start + i * indexBytes;
        const size_t target = indexBytes == 1 ? Load<std::uint8_t>(at)
                              : indexBytes == 2 ? Load<std::uint16_t>(at)
                                                : Load<std::uint32_t>(at);
        // SpanIn covers only where the indices are stored, not what they say, so each one is
        // tested before it becomes a write position in `out`.
        if (target >= accessor.count)
            throw LoadError(file, what + "index " + std::to_string(target) + " is beyond the accessor's " +
                                      std::to_string(accessor.count) + " elements");
        const size_t componentSize = ComponentBytes(accessor.componentType);
        for (size_t c = 0; c < components; ++c)
            out.values[target * components + c] =
                Component(accessor.componentType, accessor.normalized, values.start + i * valueSize + c * componentSize);
    }
}

} // namespace

// The returned pointer aims into the document's own buffer, so it lasts only as long as that
// buffer's data stays unchanged. `length` is set only on success; on a fault the call throws and
// leaves it alone.
const std::uint8_t* ViewBytes(const tinygltf::Model& document, int viewIndex, const std::string& file, size_t& length)
{
    if (viewIndex < 0 || size_t(viewIndex) >= document.bufferViews.size())
        throw LoadError(file, "there is no buffer view " + std::to_string(viewIndex));
    const tinygltf::BufferView& view = document.bufferViews[size_t(viewIndex)];
    if (view.buffer < 0 || size_t(view.buffer) >= document.buffers.size())
        throw LoadError(file, "buffer view " + std::to_string(viewIndex) + " names no buffer (" +
                                  std::to_string(view.buffer) + ")");
    const tinygltf::Buffer& buffer = document.buffers[size_t(view.buffer)];
    // Comparing with what remains after the offset avoids adding two numbers from the document,
    // which could wrap. In a 100-byte buffer, a view starting at 40 may cover at most 60 bytes.
    if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
        throw LoadError(file, "buffer view " + std::to_string(viewIndex) + " (" + std::to_string(view.byteLength) +
                                  " bytes from " + std::to_string(view.byteOffset) + ") lies beyond the " +
                                  std::to_string(buffer.data.size()) + " bytes of buffer " +
                                  std::to_string(view.buffer));
    length = view.byteLength;
    return buffer.data.data() + view.byteOffset;
}

FloatData ReadAccessorFloats(const tinygltf::Model& document, int index, const std::string& file,
                             DecodeAllowance* allowance)
{
    const tinygltf::Accessor& accessor = AccessorAt(document, index, file);
    FloatData out;
    out.components = ComponentsOf(accessor.type);
    const size_t componentSize = ComponentBytes(accessor.componentType);
    // Has to precede the limit below, which divides by the component count.
    if (out.components == 0 || componentSize == 0)
        throw LoadError(file, AccessorName(index) + " has an unknown type or component type");
    const size_t components = size_t(out.components);
    // Caps the result at 2^30 floats, by division so that the test itself cannot overflow. For
    // VEC3 that allows 357913941 elements, and the later products of count and components stay
    // within the cap.
    if (accessor.count > (size_t(1) << 30) / components)
        throw LoadError(file, AccessorName(index) + " has too many elements (" + std::to_string(accessor.count) + ")");
    // The elements are checked against their view before any is made: a
    // huge count with a huge stride would otherwise be allocated first.
    ElementSpan span;
    if (accessor.bufferView >= 0) {
        // An index beyond the views gives stride 0 here merely to avoid reading past the vector;
        // SpanIn then reports the missing view through ViewBytes.
        const size_t viewStride = document.bufferViews.size() > size_t(accessor.bufferView)
                                      ? document.bufferViews[size_t(accessor.bufferView)].byteStride
                                      : 0;
        span = SpanIn(document, accessor.bufferView, accessor.byteOffset, accessor.count, componentSize * components,
                      viewStride, file, AccessorName(index));
    }
    // The charge is for the decoded size, four bytes per number whatever the stored type: 1000
    // VEC3 elements of bytes are held as 12000. Hold adds to a running total, so calls sharing one
    // allowance are weighed together.
    if (allowance)
        allowance->Hold(std::uint64_t(accessor.count) * components * sizeof(float),
                        AccessorName(index) + " (" + std::to_string(accessor.count) + " elements, decoded)");
    // The zeros are the actual result for an accessor without a buffer view, and the base onto
    // which its sparse values are written.
    out.values.assign(accessor.count * components, 0.0f);
    if (accessor.bufferView >= 0) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
            CopyFloats(span, accessor.count, components, out.values.data());
        else
            for (size_t e = 0; e < accessor.count; ++e)
                for (size_t c = 0; c < components; ++c)
                    out.values[e * components + c] = Component(accessor.componentType, accessor.normalized,
                                                               span.start + e * span.stride + c * componentSize);
    }
    // Must follow the base read, which would otherwise overwrite the substituted elements.
    if (accessor.sparse.isSparse)
        ApplySparse(document, accessor, index, out, file);
    return out;
}

std::vector<std::uint32_t> ReadAccessorIndices(const tinygltf::Model& document, int index, const std::string& file)
{
    const tinygltf::Accessor& accessor = AccessorAt(document, index, file);
    const int type = accessor.componentType;
    // Past this test the component size is 1, 2 or 4, which the choice of load further down relies
    // on.
    if (accessor.type != TINYGLTF_TYPE_SCALAR ||
        (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        throw LoadError(file, AccessorName(index) + " holds indices but is not a scalar of unsigned integers");
    if (accessor.sparse.isSparse || accessor.bufferView < 0) {
        // Rare for indices, but legal: read through the float path.
        const FloatData floats = ReadAccessorFloats(document, index, file);
        return std::vector<std::uint32_t>(floats.values.begin(), floats.values.end());
    }
    const size_t size = ComponentBytes(type);
    const ElementSpan span = SpanIn(document, accessor.bufferView, accessor.byteOffset, accessor.count, size,
                                    document.bufferViews[size_t(accessor.bufferView)].byteStride, file,
                                    AccessorName(index));
    // Allocated after SpanIn has accepted the count. Each element occupies at least its own size
    // in the view, so the result is at most four times the view's length, reached with byte
    // indices.
    std::vector<std::uint32_t> out(accessor.count);
    for (size_t e = 0; e < accessor.count; ++e) {
        const std::uint8_t* at = span.start + e * span.stride;
        out[e] = size == 1 ? Load<std::uint8_t>(at) : size == 2 ? Load<std::uint16_t>(at) : Load<std::uint32_t>(at);
    }
    return out;
}

} // namespace gltf2
