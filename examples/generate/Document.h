// A glTF 1.0 document under construction with its one binary buffer, written
// out as .gltf (buffer beside it or in a data URI) or as binary glTF (.glb).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace examples {

using Json = nlohmann::ordered_json;

constexpr int kByte = 5120, kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125, kFloat = 5126;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

class Document {
public:
    explicit Document(bool binary);

    Json json;

    // Bytes appended to the buffer (4-byte aligned) as a new buffer view.
    std::string AddView(const std::string& id, const void* data, size_t size, int target);
    // Floats as an accessor of `type` ("VEC3" ...), with min and max.
    std::string AddFloats(const std::string& id, const std::vector<float>& values, const char* type);
    std::string AddIndices(const std::string& id, const std::vector<std::uint32_t>& indices, int componentType);
    // Interleaved bytes: one view, several accessors at their offsets.
    std::string AddInterleaved(const std::string& viewId, const std::vector<std::uint8_t>& bytes, size_t stride);
    void AddAccessor(const std::string& id, const std::string& view, int componentType, size_t count, const char* type,
                     size_t byteOffset, size_t byteStride);

    // A shader or image: in the binary body for .glb, else `uri`.
    void AddShader(const std::string& id, int type, const std::string& text, const std::string& uri);
    void AddImage(const std::string& id, const std::vector<std::uint8_t>& bytes, const std::string& uri);

    // `bufferUri` empty: the buffer goes into a data URI.
    void WriteGltf(const std::string& path, const std::string& bufferUri) const;
    void WriteGlb(const std::string& path) const;
    // The binary glTF file's bytes, as WriteGlb writes them; `edit` changes
    // the JSON content last (the body buffer in place).
    std::vector<std::uint8_t> GlbBytes(const std::function<void(Json&)>& edit = {}) const;

    const std::vector<std::uint8_t>& Buffer() const { return m_buffer; }

private:
    std::string BufferId() const { return m_binary ? "binary_glTF" : "buffer"; }

    bool m_binary;
    std::vector<std::uint8_t> m_buffer;
};

std::string Base64(const std::vector<std::uint8_t>& bytes);
// A text as a base64 data URI.
std::string TextUri(const std::string& text);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteFile(const std::string& path, const std::string& text);

} // namespace examples
