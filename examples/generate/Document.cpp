/*
 * Assembles a glTF 1.0 asset from a JSON tree and one growing byte buffer. The Add methods append
 * bytes through AddView and record entries under the caller's ids, with "_view" added for the
 * views they make themselves. The writers come last: they work on a copy of the JSON and put the
 * buffer's entry in only then, when its length is settled, so a document can be written more than
 * once. Whether shaders and images go into the buffer or are only referred to is fixed by the
 * constructor's flag.
 */
#include "Document.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace examples {

namespace {

// AddFloats divides by the result, so its type must be one of these five names.
int ComponentsOf(const char* type)
{
    const std::string t = type;
    return t == "SCALAR" ? 1 : t == "VEC2" ? 2 : t == "VEC3" ? 3 : t == "VEC4" ? 4 : t == "MAT4" ? 16 : 0;
}

// Shifting instead of copying memory gives little-endian bytes on any host.
void PutLittle32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

} // namespace

std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? bytes[i + k] : 0);
        // A group of n bytes needs n + 1 letters and is filled up with '='. The single byte 'M'
        // gives v = 0x4D0000 and so "TQ==".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::string TextUri(const std::string& text)
{
    return "data:text/plain;base64," + Base64(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so it is reported here too.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::string& text)
{
    WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

Document::Document(bool binary) : m_binary(binary)
{
    json["asset"] = {{"version", "1.0"}, {"generator", "vexa examples generator"}};
    if (binary)
        json["extensionsUsed"] = {"KHR_binary_glTF"};
}

// Adding an id again replaces its JSON entry, but the earlier bytes stay in the buffer. A target
// of 0 leaves the key out, as for shaders and images.
std::string Document::AddView(const std::string& id, const void* data, size_t size, int target)
{
    // Offsets must be multiples of 4 so that floats are aligned: after 6 bytes, two zeros are
    // added and the view starts at 8.
    while (m_buffer.size() % 4 != 0)
        m_buffer.push_back(0);
    const size_t offset = m_buffer.size();
    m_buffer.resize(offset + size);
    std::memcpy(m_buffer.data() + offset, data, size);
    Json view = {{"buffer", BufferId()}, {"byteOffset", offset}, {"byteLength", size}};
    if (target != 0)
        view["target"] = target;
    json["bufferViews"][id] = view;
    return id;
}

void Document::AddAccessor(const std::string& id, const std::string& view, int componentType, size_t count,
                           const char* type, size_t byteOffset, size_t byteStride)
{
    json["accessors"][id] = {{"bufferView", view}, {"byteOffset", byteOffset}, {"byteStride", byteStride},
                             {"componentType", componentType}, {"count", count}, {"type", type}};
}

// The values lie component by component, so their number must be a multiple of the type's
// components: 6 floats as VEC3 are 2 elements, with values 0 and 3 their x. The bounds are added
// after AddAccessor, which replaces the whole entry.
std::string Document::AddFloats(const std::string& id, const std::vector<float>& values, const char* type)
{
    const size_t components = static_cast<size_t>(ComponentsOf(type));
    AddView(id + "_view", values.data(), values.size() * sizeof(float), kArrayBuffer);
    AddAccessor(id, id + "_view", kFloat, values.size() / components, type, 0, 0);
    std::vector<double> lo(components, std::numeric_limits<double>::max());
    // lowest() is the most negative double, whereas min() would be a tiny positive one and spoil
    // the maximum of negative values.
    std::vector<double> hi(components, std::numeric_limits<double>::lowest());
    for (size_t i = 0; i < values.size(); ++i) {
        lo[i % components] = std::min<double>(lo[i % components], values[i]);
        hi[i % components] = std::max<double>(hi[i % components], values[i]);
    }
    json["accessors"][id]["min"] = lo;
    json["accessors"][id]["max"] = hi;
    return id;
}

std::string Document::AddIndices(const std::string& id, const std::vector<std::uint32_t>& indices, int componentType)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i : indices) {
        const size_t size = componentType == kUnsignedByte ? 1 : componentType == kUnsignedShort ? 2 : 4;
        // Low byte first: 0x0102 as an unsigned short becomes 02 01. Bytes above the chosen width
        // are dropped, so the caller must pick a type that holds the largest index.
        for (size_t k = 0; k < size; ++k)
            bytes.push_back(static_cast<std::uint8_t>(i >> (8 * k)));
    }
    AddView(id + "_view", bytes.data(), bytes.size(), kElementArrayBuffer);
    AddAccessor(id, id + "_view", componentType, indices.size(), "SCALAR", 0, 0);
    return id;
}

// Makes no accessors; the caller adds one for each attribute, with its own offset into the view.
std::string Document::AddInterleaved(const std::string& viewId, const std::vector<std::uint8_t>& bytes, size_t stride)
{
    AddView(viewId, bytes.data(), bytes.size(), kArrayBuffer);
    json["bufferViews"][viewId]["byteStride"] = stride;
    return viewId;
}

// A binary document stores the text and ignores uri; otherwise only uri is recorded, and the
// caller has to put the text there.
void Document::AddShader(const std::string& id, int type, const std::string& text, const std::string& uri)
{
    Json shader = {{"type", type}};
    if (m_binary) {
        AddView(id + "_view", text.data(), text.size(), 0);
        // An empty data URI fills the required key, while the extension points to the real bytes.
        shader["uri"] = "data:,";
        shader["extensions"] = {{"KHR_binary_glTF", {{"bufferView", id + "_view"}}}};
    } else {
        shader["uri"] = uri;
    }
    json["shaders"][id] = shader;
}

void Document::AddImage(const std::string& id, const std::vector<std::uint8_t>& bytes, const std::string& uri)
{
    Json image = {{"name", id}};
    if (m_binary) {
        AddView(id + "_view", bytes.data(), bytes.size(), 0);
        image["uri"] = "data:,";
        // The type is fixed, so bytes must hold a PNG.
        image["extensions"] = {{"KHR_binary_glTF", {{"bufferView", id + "_view"}, {"mimeType", "image/png"}}}};
    } else {
        image["uri"] = uri;
    }
    json["images"][id] = image;
}

void Document::WriteGltf(const std::string& path, const std::string& bufferUri) const
{
    Json out = json;
    // An empty bufferUri embeds the bytes; any other is only named, and the buffer is not written
    // there.
    const std::string uri = bufferUri.empty() ? "data:application/octet-stream;base64," + Base64(m_buffer) : bufferUri;
    out["buffers"] = {{BufferId(), {{"byteLength", m_buffer.size()}, {"uri", uri}}}};
    WriteFile(path, out.dump(2) + "\n");
}

void Document::WriteGlb(const std::string& path) const
{
    WriteFile(path, GlbBytes());
}

std::vector<std::uint8_t> Document::GlbBytes(const std::function<void(Json&)>& edit) const
{
    Json out = json;
    out["buffers"] = {{BufferId(), {{"byteLength", m_buffer.size()}, {"uri", "data:,"}}}};
    // Runs once the buffer entry is in place, so edit can change that as well, and before the
    // dump, so the lengths below count its changes.
    if (edit)
        edit(out);
    std::string content = out.dump();
    // Spaces are harmless after JSON and keep the buffer on a multiple of 4 behind the 20-byte
    // header: 101 characters become 104, and the buffer starts at 124.
    while (content.size() % 4 != 0)
        content += ' ';
    std::vector<std::uint8_t> bytes{'g', 'l', 'T', 'F'};
    PutLittle32(bytes, 1);
    PutLittle32(bytes, static_cast<std::uint32_t>(20 + content.size() + m_buffer.size()));
    PutLittle32(bytes, static_cast<std::uint32_t>(content.size()));
    // The content format, 0 for JSON.
    PutLittle32(bytes, 0);
    bytes.insert(bytes.end(), content.begin(), content.end());
    bytes.insert(bytes.end(), m_buffer.begin(), m_buffer.end());
    return bytes;
}

} // namespace examples
