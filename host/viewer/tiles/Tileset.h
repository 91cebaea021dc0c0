// A tileset (tileset.json): the tree of tiles with their bounding volumes,
// geometric errors, refinement, transforms chained down the tree and
// content, external tilesets read in as subtrees. Nothing here touches the
// engine; the tile contents are read only when a tile is selected.
#pragma once

#include "BoundingVolume.h"
#include "ContentSource.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <memory>
#include <string>
#include <vector>

namespace tiles {

enum class Refine { Add, Replace };

struct Tile {
    std::string id;          // where it is in the tree, for messages: "root", "root/0/2", ...
    BoundingVolume volume;
    double geometricError = 0;
    Refine refine = Refine::Replace;
    gltf::Matrix world = gltf::kIdentity; // every transform from the root down to this tile
    std::string content;     // the content's reference from the tileset's folder (a path, or an absolute URL); empty: none
    std::string external;    // a tileset this tile's content named; its root is the only child
    std::vector<Tile> children;
};

struct Tileset {
    std::string file;   // as the caller named it (a path or a URL)
    std::string folder; // where every path inside lives (the source's Folder())
    std::shared_ptr<const ContentSource> source; // what reads them
    std::string version;
    double geometricError = 0;
    Tile root;
    size_t tileCount = 0;
};

// Limits that keep a hostile tileset from claiming unbounded memory or stack.
constexpr size_t kMaxTiles = 200000;
constexpr int kMaxTreeDepth = 64;
constexpr int kMaxExternalDepth = 8;

// Reads the tileset file or http(s) URL `location`. Throws LoadError with a
// one-line message naming the tileset file and the tile. With a `budget`,
// the tileset's files (and their inflated bytes) are charged to it.
Tileset ReadTileset(const std::string& location, gltf::ReadBudget* budget = nullptr,
                    const SourceSettings& settings = {});

// Reads a tileset from JSON text; `file` names it, `folder` is where its
// relative URIs lead. Used by ReadTileset and the fuzz target.
Tileset ReadTilesetText(const std::string& text, const std::string& file, const std::string& folder,
                        gltf::ReadBudget* budget = nullptr);

// Reads one file of the tileset by its reference, inflated when
// gzip-compressed, charged to `budget` when one is given.
std::vector<std::uint8_t> ReadTilesetFile(const Tileset& tileset, const std::string& relative,
                                          const std::string& what, gltf::ReadBudget* budget = nullptr);

// A tile or tileset file named on the command line, inflated when
// gzip-compressed; `name` names it in messages.
std::vector<std::uint8_t> ReadTopFile(const std::string& path, const std::string& name, gltf::ReadBudget* budget);

// The same of a path or a web location, `opened` by OpenContentSource.
std::vector<std::uint8_t> ReadTopOf(const std::string& location, const OpenedSource& opened, const std::string& name,
                                    gltf::ReadBudget* budget);

} // namespace tiles
