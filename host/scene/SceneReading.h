// What a scene opens, read without the engine: a glTF file or a single
// tile into models (with the one budget its build goes on charging), or a
// tileset's tree, whose tiles are read as they are selected. What the
// reading leaves to say (lenient readings, content not shown) is said here.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/SceneModel.h"

#include "gltf/Resources.h"
#include "gltf/Transforms.h"
#include "tiles/ContentSource.h"
#include "tiles/Tileset.h"

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vexascene {

struct ReadContent {
    // A file's, a single tile's, or a tileset picture's selected tiles'.
    std::deque<viewer::SceneModel> models;
    // Held apart: the models' readers keep charging it until they are built.
    std::unique_ptr<gltf::ReadBudget> budget;
    std::optional<tiles::Tileset> tileset;
    bool picture = false; // a tileset read as one picture: its tiles are in `models`
    size_t tiles = 0;     // tiles in `models`: a single tile, or those a picture selected
    std::set<std::string> tileLayers; // their layer paths
    std::string whyNothingIsDrawn; // of a tile or a picture that draws nothing
    // What a picture frames when its tiles draw nothing (the root volume).
    std::vector<gltf::Vector3> emptyOutline;
    gltf::Matrix contentToScene = gltf::kIdentity; // a tile's or a tileset's frame
};

// Where a tile's or a tileset's files come from, as the options say.
tiles::SourceSettings SourceSettingsOf(const viewer::Options& options);

// `name` names the content's layers (empty: the file's stem, or a tile's
// file name). A `picture` reads a tileset's tiles for the options' view
// (PictureTiles.h) and requires a single tile's styles to name it. Throws
// LoadError or ViewerError.
ReadContent ReadSceneContent(const std::string& name, const viewer::Options& options, bool picture,
                             viewer::Notes& notes);

} // namespace vexascene
