// Loading a model file: a .gltf JSON document or a binary glTF 1.0 container
// (KHR_binary_glTF), told apart by the file's first bytes, with everything it
// refers to fetched and checked. Nothing here touches the engine.
#pragma once

#include "Model.h"

#include <functional>
#include <string>

namespace gltf {

// Called with a stage name and a fraction of the whole load in [0, 1].
using Progress = std::function<void(const std::string& stage, double fraction)>;

// Throws LoadError with a one-line message naming the file.
Model LoadModel(const std::string& path, const Progress& progress = {});

// The JSON content and body of a binary glTF 1.0 container; throws
// LoadError for a broken header.
struct BinaryContainer {
    std::string json;
    std::vector<std::uint8_t> body;
};
BinaryContainer SplitBinaryContainer(const std::vector<std::uint8_t>& bytes, const std::string& file);

// True when the bytes start with the binary container's magic.
bool IsBinaryContainer(const std::vector<std::uint8_t>& bytes);

} // namespace gltf
