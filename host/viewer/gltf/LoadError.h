// The one kind of failure the loader reports: a single line that names the
// file and says what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace gltf {

class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& what) : std::runtime_error(file + ": " + what) {}
};

// A quoted id for messages.
inline std::string Quote(const std::string& id)
{
    return "\"" + id + "\"";
}

} // namespace gltf
