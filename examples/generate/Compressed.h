// The glTF 2.0 example of compressed geometry: the same sphere twice, once
// as a KHR_draco_mesh_compression bitstream and once in
// EXT_meshopt_compression buffer views, encoded here with Debian's libdraco
// and libmeshoptimizer.
#pragma once

#include <filesystem>

namespace examples {

void WriteCompressedSpheres(const std::filesystem::path& path);

} // namespace examples
