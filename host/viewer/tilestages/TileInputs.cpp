#include "TileInputs.h"

#include "tiles/Gzip.h"
#include "tiles/TileContent.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace tileview {

namespace {

std::string Extension(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

bool IsTilesetPath(const std::string& path)
{
    return Extension(path) == ".json";
}

bool IsTileInput(const std::string& path)
{
    const std::string ext = Extension(path);
    if (ext == ".json" || ext == ".b3dm" || ext == ".i3dm" || ext == ".pnts" || ext == ".cmpt")
        return true;
    if (ext == ".gltf" || ext == ".glb")
        return false;
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {0, 0, 0, 0};
    in.read(magic, 4);
    const tiles::Bytes bytes(magic, magic + 4);
    return in.gcount() == 4 && (tiles::IsTileMagic(std::string(magic, 4)) || tiles::IsGzip(tiles::ByteView(bytes)));
}

} // namespace tileview
