/*
 * Input after input goes through one file name in one temporary folder: each call overwrites the
 * previous input's file and passes its path to the loader. The folder path stays empty until
 * MakeModelFolder has run.
 */
#include "ModelBytes.h"

#include "gltf/Loader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vexafuzz {

namespace {

std::string g_folder;
const std::string kFile = "fuzz.gltf";

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

void MakeModelFolder()
{
    char pattern[] = "/tmp/vexa-fuzz-gltf-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    g_folder = pattern;
    const std::filesystem::path folder(g_folder);
    // The explicit length of 6 keeps the zero bytes, where a plain literal would end at the first;
    // 42 bytes are written.
    WriteFile(folder / "triangle.bin", std::string(36, '\0') + std::string("\0\0\1\0\2\0", 6));
    WriteFile(folder / "shaders" / "a b.glsl", "void main() {}\n");
    WriteFile(folder / "image.png", "\x89PNG\r\n\x1a\n");
    std::atexit([] { std::filesystem::remove_all(g_folder); });
}

gltf::Model LoadModelBytes(const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path file = std::filesystem::path(g_folder) / kFile;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // LoadModel opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return gltf::LoadModel(file.string());
}

} // namespace vexafuzz
