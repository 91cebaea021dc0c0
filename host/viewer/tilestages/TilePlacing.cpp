/*
 * Works out where a tile's content goes and how its bytes are read: PlaceOf and SingleTileFrame
 * give the frame to draw it in, ReadTilesetContent the decoded tile.
 */
#include "TilePlacing.h"

#include "TileKind.h"

#include "tiles/Selection.h"

namespace tileview {

namespace {

std::string FolderPart(const std::string& relative)
{
    const size_t slash = relative.rfind('/');
    // "a/b/tile.glb" gives "a/b"; a path without a slash gives an empty folder.
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

} // namespace

TilePlace PlaceOf(const tiles::Tileset& tileset, const tiles::Tile& tile)
{
    TilePlace place;
    place.layer = tile.content;
    place.rootFolder = tileset.folder;
    place.source = tileset.source;
    place.tileFolder = FolderPart(tile.content);
    place.toViewer = gltf::Multiply(tiles::ViewerFrameOf(tileset), tile.world);
    place.geometricError = tile.geometricError;
    return place;
}

tiles::TileContent ReadTilesetContent(const tiles::Tileset& tileset, tiles::ByteView bytes, const std::string& name,
                                      gltf::ReadBudget& budget)
{
    return tileset.version == "1.1" ? tiles::ReadTileOrGltf(bytes, name, &budget) : tiles::ReadTile(bytes, name, &budget);
}

gltf::Matrix SingleTileFrame(const tiles::TileContent& tile)
{
    const tiles::Vec3 c = KindOf(tile)->Centre().value_or(tiles::Vec3{0, 0, 0});
    // The shift has to act before the axis turn, as the centre is given in the tile's own z-up
    // axes; the centre then lands on the origin.
    return gltf::Multiply(tiles::kZUpToYUp, gltf::Translation(-c[0], -c[1], -c[2]));
}

} // namespace tileview
