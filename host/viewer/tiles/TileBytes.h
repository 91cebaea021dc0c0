// Little-endian reads from a tile's bytes, every one checked against the
// bytes present, so that a header length or table offset that points past
// the end becomes a one-line error instead of a read beyond the buffer.
#pragma once

#include "gltf/LoadError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tiles {

using Bytes = std::vector<std::uint8_t>;

// A window onto bytes that someone else owns.
struct ByteView {
    const std::uint8_t* data = nullptr;
    size_t size = 0;

    ByteView() = default;
    ByteView(const std::uint8_t* d, size_t s) : data(d), size(s) {}
    explicit ByteView(const Bytes& bytes) : data(bytes.data()), size(bytes.size()) {}

    Bytes Copy() const { return Bytes(data, data + size); }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(data), size); }
};

std::uint32_t ReadU32(const std::uint8_t* at);
std::uint16_t ReadU16(const std::uint8_t* at);
float ReadF32(const std::uint8_t* at);
double ReadF64(const std::uint8_t* at);

// The four-character magic at the start, or "" when there are fewer bytes.
std::string MagicOf(ByteView bytes);

// [offset, offset + length) of `whole`; throws LoadError(file, ...) naming
// `what` when that range does not lie inside.
ByteView SliceOf(ByteView whole, std::uint64_t offset, std::uint64_t length, const std::string& file,
                 const std::string& what);

} // namespace tiles
