#include "Loader.h"

#include "Leniency.h"
#include "LoadError.h"
#include "Parser.h"
#include "Resources.h"
#include "Validate.h"

#include "techniques/CommonMaterials.h"

#include <cstring>
#include <filesystem>

namespace gltf {

namespace {

constexpr size_t kHeaderSize = 20;
constexpr std::uint32_t kContainerVersion = 1;
constexpr std::uint32_t kJsonContent = 0;

std::uint32_t ReadUint32(const std::vector<std::uint8_t>& bytes, size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void Report(const Progress& progress, const char* stage, double fraction)
{
    if (progress)
        progress(stage, fraction);
}

} // namespace

bool IsBinaryContainer(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

BinaryContainer SplitBinaryContainer(const std::vector<std::uint8_t>& bytes, const std::string& file)
{
    if (bytes.size() < kHeaderSize)
        throw LoadError(file, "binary glTF header is cut short (" + std::to_string(bytes.size()) + " bytes)");
    const std::uint32_t version = ReadUint32(bytes, 4);
    if (version != kContainerVersion)
        throw LoadError(file, "binary glTF version " + std::to_string(version) + " is not 1 (glTF 1.0)");
    const std::uint32_t length = ReadUint32(bytes, 8);
    const std::uint32_t contentLength = ReadUint32(bytes, 12);
    const std::uint32_t contentFormat = ReadUint32(bytes, 16);
    if (length > bytes.size())
        throw LoadError(file, "binary glTF says " + std::to_string(length) + " bytes but the file has " +
                                  std::to_string(bytes.size()));
    if (length < kHeaderSize || contentLength > length - kHeaderSize)
        throw LoadError(file, "binary glTF content of " + std::to_string(contentLength) +
                                  " bytes does not fit the file's " + std::to_string(length) + " bytes");
    if (contentFormat != kJsonContent)
        throw LoadError(file, "binary glTF content format " + std::to_string(contentFormat) + " is not JSON (0)");
    BinaryContainer out;
    const auto content = bytes.begin() + kHeaderSize;
    out.json.assign(content, content + contentLength);
    out.body.assign(content + contentLength, bytes.begin() + length);
    return out;
}

Model LoadModel(const std::string& path, const Progress& progress)
{
    Model model;
    const LenientReadings lenient(model.lenient);
    model.path = path;
    model.folder = FolderOf(path);
    Report(progress, "reading", 0.0);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, path);
    Json document;
    BinaryContainer container;
    model.binary = IsBinaryContainer(bytes);
    if (model.binary) {
        container = SplitBinaryContainer(bytes, path);
        document = ParseJsonText(path, container.json.data(), container.json.size());
    } else {
        document = ParseJsonText(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    Report(progress, "parsing", 0.3);
    const ResourceResolver resolver(path, model.folder);
    ParseDocument(document, resolver, model.binary ? &container.body : nullptr, model);
    Report(progress, "checking", 0.7);
    ValidateModel(model);
    techniques::SynthesizeCommonMaterials(model);
    Report(progress, "loaded", 1.0);
    return model;
}

} // namespace gltf
