// Base64 as data URIs carry it (RFC 4648, '=' padding, whitespace ignored).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gltf {

// The decoded bytes, or nothing when the text holds a character outside the
// alphabet or is cut short.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

} // namespace gltf
