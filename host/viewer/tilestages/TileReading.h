// The tiles a run draws read into its models, without the engine: each
// selected tile of a tileset placed by its transform in the tileset's frame,
// or a tile file alone with its RTC centre at the origin. The scene
// library (a picture's tiles, a single tile) and the fuzz target that builds
// tiles on the engine read them alike.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/SceneModel.h"

#include "gltf/Resources.h"
#include "tiles/Selection.h"
#include "tiles/TileContent.h"
#include "tiles/Tileset.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tileview {

// Reads and decodes every selected tile's content, charging it to `budget`;
// the caller keeps the tileset source's Boundary() in scope. A tile whose
// content is not there (no such file, or a 404) is left out with a note.
std::deque<viewer::SceneModel> ReadSelectedTiles(const tiles::Tileset& tileset,
                                                 const std::vector<tiles::Selected>& selected,
                                                 const viewer::Options& options, gltf::ReadBudget& budget,
                                                 viewer::Notes& notes);

// The models of one tile read from a file named `name` in `folder`, or
// from `source` (a tile on a web server).
std::deque<viewer::SceneModel> SingleTileModels(const tiles::TileContent& content, const std::string& name,
                                                const std::string& folder, const viewer::Options& options,
                                                gltf::ReadBudget& budget);
std::deque<viewer::SceneModel> SingleTileModels(const tiles::TileContent& content, const std::string& name,
                                                std::shared_ptr<const tiles::ContentSource> source,
                                                const viewer::Options& options, gltf::ReadBudget& budget);

} // namespace tileview
