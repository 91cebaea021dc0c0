// Reading a glTF, the one entry of files and tiles alike: a .gltf JSON
// document or a binary container (KHR_binary_glTF for 1.0, GLB for 2.0),
// told apart by its first bytes, with everything it refers to fetched and
// checked. Nothing here touches the engine.
#pragma once

#include "Model.h"
#include "Resources.h"

#include <functional>
#include <optional>
#include <string>

namespace gltf {

// Called with a stage name and a fraction of the whole load in [0, 1].
using Progress = std::function<void(const std::string& stage, double fraction)>;

// Throws LoadError with a one-line message naming the file. Files read are
// charged to `budget` when one is given. `moment` is the time shown (seconds
// into the animations): glTF 2.0 morph weights are applied for it on loading.
// `variant`: the KHR_materials_variants variant whose materials are shown
// (empty: the primitives' own).
Model LoadModel(const std::string& path, const Progress& progress = {}, ReadBudget* budget = nullptr,
                std::optional<double> moment = std::nullopt, const std::string& variant = "");

// The same reading of a glTF already in memory (a tile's payload, the glTF an
// instanced tile names): a binary container or a JSON document, of 1.0 or
// 2.0. `name` names it in messages, `folder` is where its relative URIs lead.
Model LoadModelFromBytes(const std::vector<std::uint8_t>& bytes, const std::string& name, const std::string& folder,
                         ReadBudget* budget = nullptr, std::optional<double> moment = std::nullopt,
                         const std::string& variant = "");

// The JSON content and body of a binary glTF 1.0 container; throws
// LoadError for a broken header.
struct BinaryContainer {
    std::string json;
    std::vector<std::uint8_t> body;
};
BinaryContainer SplitBinaryContainer(const std::vector<std::uint8_t>& bytes, const std::string& file);

// The lengths a binary container's 20-byte header declares, checked against
// the file's size; throws LoadError saying what does not fit.
struct ContainerHeader {
    std::uint32_t length = 0;
    std::uint32_t contentLength = 0;
};
ContainerHeader ReadContainerHeader(const std::vector<std::uint8_t>& bytes, std::uint64_t fileSize,
                                    const std::string& file);

// Throws LoadError unless the text starts (after white space) with '{',
// saying what the file holds instead.
void RequireJsonText(const char* text, size_t length, const std::string& file);

// True when the bytes start with the binary container's magic.
bool IsBinaryContainer(const std::vector<std::uint8_t>& bytes);

} // namespace gltf
