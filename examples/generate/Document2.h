// A glTF 2.0 document under construction with its one binary buffer,
// written out as .gltf (buffer beside it or in a data URI) or as .glb.
#pragma once

#include "Document.h"

namespace examples {

class Document2 {
public:
    Document2();

    Json json;

    // Bytes appended to the buffer (4-byte aligned) as a new buffer view;
    // returns its index.
    int AddView(const void* data, size_t size, int target, size_t stride = 0);
    // Floats as an accessor of `type` ("VEC3" ...), with min and max.
    int AddFloats(const std::vector<float>& values, const char* type);
    int AddIndices(const std::vector<std::uint32_t>& indices, int componentType);
    int AddAccessor(int view, int componentType, size_t count, const char* type, size_t byteOffset = 0);
    // An image in a buffer view (mimeType image/png).
    int AddPngImage(const std::vector<std::uint8_t>& png);
    // Appends `item` to the top-level array `collection`; returns its index.
    int Push(const char* collection, Json item);

    // `bufferUri` empty: the buffer goes into a data URI.
    void WriteGltf(const std::string& path, const std::string& bufferUri) const;
    void WriteGlb(const std::string& path) const;
    std::vector<std::uint8_t> GlbBytes() const;

    const std::vector<std::uint8_t>& Buffer() const { return m_buffer; }

    // A second buffer without data (EXT_meshopt_compression's fallback),
    // written when it has grown beyond 0 bytes.
    size_t FallbackLength() const { return m_fallback; }
    void GrowFallback(size_t bytes) { m_fallback += (bytes + 3) / 4 * 4; }

private:
    Json Buffers(Json first) const;

    std::vector<std::uint8_t> m_buffer;
    size_t m_fallback = 0;
};

} // namespace examples
