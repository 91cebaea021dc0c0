/*
 * Turns the bytes an accessor describes into plain float or 32-bit index arrays. SpanOf follows
 * accessor to bufferView to buffer and yields a start and a stride, which the readers then walk.
 * The readers check neither ids nor ranges themselves, so CheckAccessorBounds must have passed for
 * an accessor before it is read. Quantized values are decoded after the raw read, on the float
 * array.
 */
#include "Accessors.h"

#include "LoadError.h"

#include <cstring>

namespace gltf {

namespace {

// Copied instead of cast because an element may lie at an address not aligned for T. The bytes are
// taken in the machine's own order.
template <class T>
T Load(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Integers are not normalized: an unsigned byte of 255 gives 255.0, not 1.0. A double holds every
// 32-bit integer exactly. The float default goes with the 4 bytes ComponentSize gives for types it
// does not list.
double Component(int type, const std::uint8_t* at)
{
    switch (type) {
    case gl::BYTE: return Load<std::int8_t>(at);
    case gl::UNSIGNED_BYTE: return Load<std::uint8_t>(at);
    case gl::SHORT: return Load<std::int16_t>(at);
    case gl::UNSIGNED_SHORT: return Load<std::uint16_t>(at);
    case gl::UNSIGNED_INT: return Load<std::uint32_t>(at);
    default: return Load<float>(at);
    }
}

// Points into the model's buffer without owning it, so it is good only while that buffer's data
// stays in place. Stride and size are in bytes.
struct Span {
    const std::uint8_t* start;
    size_t stride;
    size_t componentSize;
};

Span SpanOf(const Model& model, const Accessor& accessor)
{
    const BufferView& view = *model.bufferViews.Find(accessor.bufferView);
    const Buffer& buffer = *model.buffers.Find(view.buffer);
    // The offsets add up: a view at byte 100 and an accessor at 12 start at byte 112.
    return Span{buffer.data.data() + view.byteOffset + accessor.byteOffset, ElementStride(accessor, view),
                ComponentSize(accessor.componentType)};
}

// decodeMatrix * (q, 1) for every element, the matrix column-major.
void Decode(const Quantization& quantization, size_t components, std::vector<float>& values)
{
    const std::vector<double>& m = quantization.decodeMatrix;
    // Three components use a 4x4 matrix: the translation sits at m[12] to m[14], and the bottom
    // row is not read. With a scale of 0.5 and a translation of 10, a stored 4 becomes 10 + 0.5 *
    // 4 = 12.
    const size_t side = components + 1;
    std::vector<double> decoded(components);
    for (size_t at = 0; at + components <= values.size(); at += components) {
        for (size_t r = 0; r < components; ++r) {
            double sum = m[components * side + r];
            for (size_t c = 0; c < components; ++c)
                sum += m[c * side + r] * values[at + c];
            decoded[r] = sum;
        }
        // Written back only when every row is done, since each row needs all the element's stored
        // values.
        for (size_t r = 0; r < components; ++r)
            values[at + r] = static_cast<float>(decoded[r]);
    }
}

std::vector<float> ReadRawFloats(const Model& model, const Accessor& accessor)
{
    const Span span = SpanOf(model, accessor);
    const size_t components = static_cast<size_t>(accessor.components);
    std::vector<float> out(accessor.count * components);
    // Tightly packed floats are copied as one block. Interleaved ones, such as three floats at a
    // stride of 24, take the loop below. An empty result skips memcpy, which must not be given a
    // null pointer even for zero bytes.
    if (accessor.componentType == gl::FLOAT && span.stride == components * 4) {
        if (!out.empty())
            std::memcpy(out.data(), span.start, out.size() * sizeof(float));
        return out;
    }
    for (size_t e = 0; e < accessor.count; ++e) {
        const std::uint8_t* element = span.start + e * span.stride;
        for (size_t c = 0; c < components; ++c)
            out[e * components + c] = static_cast<float>(Component(accessor.componentType, element + c * span.componentSize));
    }
    return out;
}

} // namespace

size_t ComponentSize(int componentType)
{
    switch (componentType) {
    case gl::BYTE:
    case gl::UNSIGNED_BYTE: return 1;
    case gl::SHORT:
    case gl::UNSIGNED_SHORT: return 2;
    default: return 4;
    }
}

// A stride of zero means none was given. The accessor's own stride wins over the view's, and
// failing both the elements are packed: three shorts give 6 bytes.
size_t ElementStride(const Accessor& accessor, const BufferView& view)
{
    if (accessor.byteStride > 0)
        return accessor.byteStride;
    if (view.byteStride > 0)
        return view.byteStride;
    return ComponentSize(accessor.componentType) * static_cast<size_t>(accessor.components);
}

void CheckAccessorBounds(const Model& model, const Accessor& accessor)
{
    const std::string what = "accessor " + Quote(accessor.id);
    const BufferView* view = model.bufferViews.Find(accessor.bufferView);
    if (!view)
        throw LoadError(model.path, what + " names bufferView " + Quote(accessor.bufferView) + ", which does not exist");
    const Buffer* buffer = model.buffers.Find(view->buffer);
    if (!buffer)
        throw LoadError(model.path, "bufferView " + Quote(view->id) + " names buffer " + Quote(view->buffer) +
                                        ", which does not exist");
    const size_t bufferSize = buffer->data.size();
    // The length is compared with what is left after the offset, because offset plus length could
    // wrap around. The first test keeps that subtraction from going below zero.
    if (view->byteOffset > bufferSize || view->byteLength > bufferSize - view->byteOffset)
        throw LoadError(model.path, "bufferView " + Quote(view->id) + " (bytes " + std::to_string(view->byteOffset) +
                                        " to " + std::to_string(view->byteOffset + view->byteLength) +
                                        ") lies outside buffer " + Quote(buffer->id) + " of " +
                                        std::to_string(bufferSize) + " bytes");
    // No element is read, so offset and stride do not matter, and count - 1 below cannot wrap.
    if (accessor.count == 0)
        return;
    const size_t elementSize = ComponentSize(accessor.componentType) * static_cast<size_t>(accessor.components);
    const size_t stride = ElementStride(accessor, *view);
    if (stride < elementSize)
        throw LoadError(model.path, what + " has byteStride " + std::to_string(stride) + ", less than its element size " +
                                        std::to_string(elementSize));
    // Compared as division so that huge counts cannot overflow.
    const size_t room = view->byteLength >= accessor.byteOffset ? view->byteLength - accessor.byteOffset : 0;
    // The last element needs only its own bytes, not a full stride. With a view of 100 bytes,
    // offset 4, elements of 12 and stride 16, room is 96 and (96 - 12) / 16 = 5, so six elements
    // fit, the last ending at byte 96. The room test comes first so that the subtraction cannot
    // wrap.
    const bool fits = view->byteLength >= accessor.byteOffset && room >= elementSize &&
                      (accessor.count - 1) <= (room - elementSize) / stride;
    if (!fits)
        throw LoadError(model.path, what + " reads " + std::to_string(accessor.count) + " elements of " +
                                        std::to_string(elementSize) + " bytes, beyond the " +
                                        std::to_string(view->byteLength) + " bytes of bufferView " + Quote(view->id));
}

std::vector<float> ReadFloats(const Model& model, const Accessor& accessor)
{
    std::vector<float> values = ReadRawFloats(model, accessor);
    if (accessor.quantization)
        Decode(*accessor.quantization, static_cast<size_t>(accessor.components), values);
    return values;
}

namespace {

template <class Index>
void WidenIndices(const Span& span, std::vector<std::uint32_t>& out)
{
    for (size_t e = 0; e < out.size(); ++e)
        out[e] = Load<Index>(span.start + e * span.stride);
}

} // namespace

// Takes the first component of each element and stays in integers for the unsigned types: a float
// would round some indices above 16777216.
std::vector<std::uint32_t> ReadIndices(const Model& model, const Accessor& accessor)
{
    const Span span = SpanOf(model, accessor);
    std::vector<std::uint32_t> out(accessor.count);
    // One loop per index type, chosen once: the file's millions of indices
    // are read twice (checked, then built).
    switch (accessor.componentType) {
    case gl::UNSIGNED_BYTE: WidenIndices<std::uint8_t>(span, out); break;
    case gl::UNSIGNED_SHORT: WidenIndices<std::uint16_t>(span, out); break;
    case gl::UNSIGNED_INT: WidenIndices<std::uint32_t>(span, out); break;
    default:
        for (size_t e = 0; e < accessor.count; ++e)
            out[e] = static_cast<std::uint32_t>(Component(accessor.componentType, span.start + e * span.stride));
    }
    return out;
}

AttributeStream ReadAttribute(const Model& model, const Primitive& primitive, const std::string& semantic)
{
    AttributeStream stream;
    const std::string* accessorId = primitive.Attribute(semantic);
    // A missing attribute is no error: the caller gets the stream without values. One that is
    // present must name an existing accessor.
    if (!accessorId)
        return stream;
    const Accessor& accessor = *model.accessors.Find(*accessorId);
    stream.values = ReadFloats(model, accessor);
    stream.components = static_cast<size_t>(accessor.components);
    return stream;
}

} // namespace gltf
