// The chunks of a binary glTF 2.0 container, checked against the container
// before tinygltf reads it: tinygltf 2.7 compares the BIN chunk's length
// with the container without the chunk's own 8-byte header, and would read
// that far past the bytes it was given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gltf2 {

// Throws LoadError naming `path` when the container's length, its JSON chunk
// or its BIN chunk reaches past the bytes there are.
void CheckContainerChunks(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace gltf2
