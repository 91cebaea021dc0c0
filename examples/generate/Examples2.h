// The glTF 2.0 examples: each shows one part of the viewer's 2.0 reading
// and its generated techniques in a picture that proves it.
#pragma once

#include <filesystem>

namespace examples {

void WritePbrSpheres(const std::filesystem::path& path);
void WriteAlphaModes(const std::filesystem::path& path);
void WriteWebglBox(const std::filesystem::path& folder);

// Fixtures of motion in glTF 2.0, for the tests.
void WriteSkinnedStrip2(const std::filesystem::path& path);
void WriteMorphQuad2(const std::filesystem::path& path);
void WriteSpotLight2(const std::filesystem::path& path);
void WriteTexCoordSets2(const std::filesystem::path& path);

} // namespace examples
