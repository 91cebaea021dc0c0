// Where a tile's content goes and how it is read, the same for a tileset's
// one-picture run and for a scene that streams tiles in as the camera moves.
#pragma once

#include "TileBuilder.h"

#include "gltf/Resources.h"
#include "gltf/Transforms.h"
#include "tiles/TileContent.h"
#include "tiles/Tileset.h"

#include <string>

namespace tileview {

// The tile's layer (its content path), folders and frame in the viewer's.
TilePlace PlaceOf(const tiles::Tileset& tileset, const tiles::Tile& tile);

// A tile's bytes read as the tileset's version has it: 3D Tiles 1.1 tilesets
// have glTF files for tiles.
tiles::TileContent ReadTilesetContent(const tiles::Tileset& tileset, tiles::ByteView bytes, const std::string& name,
                                      gltf::ReadBudget& budget);

// The frame of a tile file drawn alone: its RTC centre, if any, is the origin.
gltf::Matrix SingleTileFrame(const tiles::TileContent& tile);

} // namespace tileview
