/*
 * Appends converted vertex and index data to one shared buffer of the model and describes each
 * piece by a view and an accessor. AddFloats and AddIndices first let AddView store the bytes,
 * then add an accessor that refers to the view by id, and return the accessor's own id. The
 * constructor adds the shared buffer, which AddView then finds by its id.
 */
#include "ModelWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace gltf2 {

namespace {

constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
const char* const kBufferId = "converted";

const char* TypeOf(int components)
{
    switch (components) {
    case 1: return "SCALAR";
    case 2: return "VEC2";
    case 3: return "VEC3";
    case 4: return "VEC4";
    case 9: return "MAT3";
    default: return "MAT4";
    }
}

} // namespace

ModelWriter::ModelWriter(gltf::Model& model, gltf::ReadBudget* budget)
    : m_model(model), m_budget(budget), m_buffer(&model.buffers.Add(kBufferId))
{
}

// The counter is shared by all prefixes: standing at 4, it gives view4 and then accessor5. Ids
// already taken by an accessor or a view are skipped, so converted data does not clash with what
// the model holds.
std::string ModelWriter::NewId(const std::string& prefix)
{
    std::string id;
    do
        id = prefix + std::to_string(m_counter++);
    while (m_model.accessors.Contains(id) || m_model.bufferViews.Contains(id));
    return id;
}

std::string ModelWriter::AddView(const void* data, size_t size, int target)
{
    // The model's dictionaries hand out references that stay valid only
    // until the next Add, so the buffer is looked up anew each time.
    if (m_budget)
        m_budget->Take(size, m_model.path, "the converted geometry");
    m_buffer = m_model.buffers.Find(kBufferId);
    // Taken before the insert, so it is where the new bytes begin. Floats and 32-bit indices both
    // add multiples of 4 bytes, which keeps the offsets that follow aligned for either.
    const size_t offset = m_buffer->data.size();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_buffer->data.insert(m_buffer->data.end(), bytes, bytes + size);
    gltf::BufferView& view = m_model.bufferViews.Add(NewId("view"));
    view.buffer = kBufferId;
    view.byteOffset = offset;
    view.byteLength = size;
    view.target = target;
    return view.id;
}

std::string ModelWriter::AddFloats(const std::vector<float>& values, int components)
{
    const std::string view = AddView(values.data(), values.size() * sizeof(float), kArrayBuffer);
    gltf::Accessor& accessor = m_model.accessors.Add(NewId("accessor"));
    accessor.bufferView = view;
    accessor.componentType = gltf::gl::FLOAT;
    accessor.components = components;
    accessor.type = TypeOf(components);
    // Counts whole elements only: 7 floats of 3 components give a count of 2, and the bounds below
    // leave out the seventh.
    accessor.count = components > 0 ? values.size() / static_cast<size_t>(components) : 0;
    if (accessor.count > 0) {
        const size_t stride = static_cast<size_t>(components);
        accessor.min.resize(stride);
        accessor.max.resize(stride);
        for (size_t c = 0; c < stride; ++c) {
            // Starting from opposite infinities lets the first number replace both. A NaN is
            // passed over, since its comparisons are false and std::min and std::max then return
            // their first argument.
            float low = std::numeric_limits<float>::infinity(), high = -low;
            // For component 1 of a VEC3 this visits values 1, 4, 7 and so on.
            for (size_t i = c; i < accessor.count * stride; i += stride) {
                low = std::min(low, values[i]);
                high = std::max(high, values[i]);
            }
            accessor.min[c] = low;
            accessor.max[c] = high;
        }
    }
    return accessor.id;
}

// Unlike AddFloats, this records no minimum or maximum.
std::string ModelWriter::AddIndices(const std::vector<std::uint32_t>& indices)
{
    const std::string view = AddView(indices.data(), indices.size() * sizeof(std::uint32_t), kElementArrayBuffer);
    gltf::Accessor& accessor = m_model.accessors.Add(NewId("accessor"));
    accessor.bufferView = view;
    accessor.componentType = gltf::gl::UNSIGNED_INT;
    accessor.components = 1;
    accessor.type = "SCALAR";
    accessor.count = indices.size();
    return accessor.id;
}

} // namespace gltf2
