// The glTF 2.0 examples: each shows one part of the viewer's 2.0 reading
// and its generated techniques in a picture that proves it.
#pragma once

#include <filesystem>

namespace examples {

void WritePbrSpheres(const std::filesystem::path& path);
void WriteAlphaModes(const std::filesystem::path& path);
void WriteWebglBox(const std::filesystem::path& folder);

} // namespace examples
