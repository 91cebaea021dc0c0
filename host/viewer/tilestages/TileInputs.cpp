#include "TileInputs.h"

#include "tiles/ContentSource.h"
#include "tiles/Gzip.h"
#include "tiles/TileContent.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace tileview {

namespace {

// A URL's query and fragment are not part of its file's name.
std::string Extension(const std::string& location)
{
    std::string ext = std::filesystem::path(tiles::FileNameOf(location)).extension().string();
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
    // A tile's magic is read once it has come.
    if (tiles::IsWebLocation(path))
        return true;
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {0, 0, 0, 0};
    in.read(magic, 4);
    const tiles::Bytes bytes(magic, magic + 4);
    return in.gcount() == 4 && (tiles::IsTileMagic(std::string(magic, 4)) || tiles::IsGzip(tiles::ByteView(bytes)));
}

} // namespace tileview
