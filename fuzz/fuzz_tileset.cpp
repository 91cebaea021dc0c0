// The viewer's tileset reader on arbitrary JSON text: the tile tree, its
// bounding volumes, transforms and external tilesets (inside a folder of
// this process's own), then tile selection for the fitted view. Anything
// that does not read must fail with a LoadError.
#include "gltf/LoadError.h"
#include "tiles/Selection.h"
#include "tiles/Tileset.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_folder;
bool g_verbose = false;

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// An external tileset for inputs to name, and one that names the top file.
void MakeTilesetFolder()
{
    char pattern[] = "/tmp/vexa-fuzz-tileset-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    g_folder = pattern;
    const std::filesystem::path folder(g_folder);
    WriteFile(folder / "sub" / "external.json",
              R"({"asset":{"version":"1.0"},"geometricError":1,"root":{"boundingVolume":{"sphere":[0,0,0,1]},)"
              R"("geometricError":0,"content":{"uri":"leaf.b3dm"}}})");
    WriteFile(folder / "back.json",
              R"({"asset":{"version":"1.0"},"geometricError":1,"root":{"boundingVolume":{"region":[0,0,1,1,0,1]},)"
              R"("geometricError":1,"content":{"uri":"fuzz.json"}}})");
    std::atexit([] { std::filesystem::remove_all(g_folder); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeTilesetFolder();
    const char* verbose = std::getenv("VEXA_FUZZ_VERBOSE");
    g_verbose = verbose && *verbose == '1';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    try {
        const tiles::Tileset set =
            tiles::ReadTilesetText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", g_folder);
        const tiles::View view = tiles::FittedViewOf(set, 320, 240);
        (void)tiles::SelectTiles(set, view, tiles::kDefaultMaxScreenSpaceError);
    } catch (const gltf::LoadError& error) {
        if (g_verbose)
            std::fprintf(stderr, "not read: %s\n", error.what());
    }
    return 0;
}
