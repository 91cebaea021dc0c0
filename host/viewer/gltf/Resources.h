// Where the bytes behind a URI come from: an embedded data URI or a file in
// the model's own folder. A model never reaches files outside its folder: an
// absolute path, a scheme other than data:, or ".." climbing out of the
// folder is an error, so that opening a model cannot read arbitrary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gltf {

struct ResourceBytes {
    std::vector<std::uint8_t> bytes;
    std::string source; // "data URI" or the file's path, for messages
};

class ResourceResolver {
public:
    // `modelFile` names the model in messages; `folder` is where its
    // relative URIs are resolved.
    ResourceResolver(std::string modelFile, std::string folder);

    // `what` says who asks (for example `buffer "b0"`), for messages.
    ResourceBytes Fetch(const std::string& uri, const std::string& what) const;

private:
    ResourceBytes FetchDataUri(const std::string& uri, const std::string& what) const;
    ResourceBytes FetchFile(const std::string& uri, const std::string& what) const;

    std::string m_modelFile;
    std::string m_folder;
};

// The whole content of a file; throws LoadError naming `file` when it cannot
// be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& file);

// Percent-decoded URI path; throws LoadError on a broken escape.
std::string DecodePercent(const std::string& uri, const std::string& file, const std::string& what);

} // namespace gltf
