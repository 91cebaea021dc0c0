/*
 * Keeps a JSON tree and one growing byte buffer side by side and serializes the pair on request.
 * Data enters through AddView, which appends bytes, while Push stores the JSON entry describing
 * them and returns its array index. Later entries refer to earlier ones by such indices, so
 * nothing already pushed may be removed or reordered. The "buffers" array is set at write time, on
 * a copy of the tree, because its lengths are known once adding has ended; the writers can
 * therefore stay const and run repeatedly.
 */
#include "Document2.h"

#include <algorithm>
#include <limits>

namespace examples {

namespace {

// Shifting instead of copying memory gives little-endian order on every host: 12 becomes 0C 00 00
// 00.
void PutLittle32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// The final 16 is meant for MAT4, but other unlisted names reach it too.
int ComponentsOf(const std::string& type)
{
    return type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 16;
}

} // namespace

Document2::Document2()
{
    json["asset"] = {{"version", "2.0"}, {"generator", "vexa-gltf-examples"}};
}

// A missing collection starts as null, which push_back turns into an array, so the first item gets
// index 0.
int Document2::Push(const char* collection, Json item)
{
    json[collection].push_back(std::move(item));
    return static_cast<int>(json[collection].size() - 1);
}

int Document2::AddView(const void* data, size_t size, int target, size_t stride)
{
    // Padding goes in before the new data, so the offset is a multiple of 4: after 5 bytes, three
    // zeros follow and the view starts at 8.
    while (m_buffer.size() % 4 != 0)
        m_buffer.push_back(0);
    const size_t offset = m_buffer.size();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    Json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    // Zero means "leave the property out", as for images, which are neither vertex nor index data.
    if (target)
        view["target"] = target;
    if (stride)
        view["byteStride"] = stride;
    return Push("bufferViews", view);
}

int Document2::AddAccessor(int view, int componentType, size_t count, const char* type, size_t byteOffset)
{
    Json accessor = {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (byteOffset)
        accessor["byteOffset"] = byteOffset;
    return Push("accessors", accessor);
}

int Document2::AddFloats(const std::vector<float>& values, const char* type)
{
    const int components = ComponentsOf(type);
    const int view = AddView(values.data(), values.size() * sizeof(float), kArrayBuffer);
    const int accessor = AddAccessor(view, kFloat, values.size() / size_t(components), type);
    Json min = Json::array(), max = Json::array();
    for (int c = 0; c < components; ++c) {
        // The extremes start reversed, so the first value replaces both.
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (size_t i = size_t(c); i < values.size(); i += size_t(components)) {
            lo = std::min(lo, values[i]);
            hi = std::max(hi, values[i]);
        }
        min.push_back(lo);
        max.push_back(hi);
    }
    // The accessor is already stored, so its bounds are patched in by index.
    json["accessors"][size_t(accessor)]["min"] = min;
    json["accessors"][size_t(accessor)]["max"] = max;
    return accessor;
}

int Document2::AddIndices(const std::vector<std::uint32_t>& indices, int componentType)
{
    std::vector<std::uint8_t> bytes;
    // Low bytes are kept, so the caller must pick a type wide enough: 300 as kUnsignedByte would
    // become 44.
    const size_t size = componentType == kUnsignedByte ? 1 : componentType == kUnsignedShort ? 2 : 4;
    for (std::uint32_t i : indices)
        for (size_t k = 0; k < size; ++k)
            bytes.push_back(static_cast<std::uint8_t>(i >> (8 * k)));
    const int view = AddView(bytes.data(), bytes.size(), kElementArrayBuffer);
    return AddAccessor(view, componentType, indices.size(), "SCALAR");
}

int Document2::AddPngImage(const std::vector<std::uint8_t>& png)
{
    const int view = AddView(png.data(), png.size(), 0);
    return Push("images", {{"bufferView", view}, {"mimeType", "image/png"}});
}

Json Document2::Buffers(Json first) const
{
    // The real data must stay first, since AddView writes buffer index 0 into its views.
    Json buffers = Json::array({std::move(first)});
    if (m_fallback > 0)
        buffers.push_back({{"byteLength", m_fallback}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}});
    return buffers;
}

void Document2::WriteGltf(const std::string& path, const std::string& bufferUri) const
{
    Json out = json;
    // A named buffer file is not written here; the caller saves Buffer() under that name.
    const std::string uri = bufferUri.empty() ? "data:application/octet-stream;base64," + Base64(m_buffer) : bufferUri;
    out["buffers"] = Buffers({{"byteLength", m_buffer.size()}, {"uri", uri}});
    WriteFile(path, out.dump(2) + "\n");
}

void Document2::WriteGlb(const std::string& path) const
{
    WriteFile(path, GlbBytes());
}

std::vector<std::uint8_t> Document2::GlbBytes() const
{
    Json out = json;
    // Without a uri, buffer 0 means the GLB's binary chunk. Its length excludes the padding added
    // below.
    out["buffers"] = Buffers({{"byteLength", m_buffer.size()}});
    std::string content = out.dump();
    // JSON is padded with spaces, which keep it parseable, and the body with zeros.
    while (content.size() % 4 != 0)
        content += ' ';
    std::vector<std::uint8_t> body = m_buffer;
    while (body.size() % 4 != 0)
        body.push_back(0);
    std::vector<std::uint8_t> bytes{'g', 'l', 'T', 'F'};
    PutLittle32(bytes, 2);
    // The total includes the 12-byte header and both 8-byte chunk headers: 100 bytes of JSON and
    // 24 of body give 152.
    PutLittle32(bytes, static_cast<std::uint32_t>(12 + 8 + content.size() + 8 + body.size()));
    PutLittle32(bytes, static_cast<std::uint32_t>(content.size()));
    PutLittle32(bytes, 0x4E4F534Au); // "JSON"
    bytes.insert(bytes.end(), content.begin(), content.end());
    PutLittle32(bytes, static_cast<std::uint32_t>(body.size()));
    PutLittle32(bytes, 0x004E4942u); // "BIN"
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

} // namespace examples
