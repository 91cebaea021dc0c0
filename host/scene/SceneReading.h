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
#include "tiles/Tileset.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace vexascene {

struct ReadContent {
    std::deque<viewer::SceneModel> models;
    // Held apart: the models' readers keep charging it until they are built.
    std::unique_ptr<gltf::ReadBudget> budget;
    std::optional<tiles::Tileset> tileset;
    bool singleTile = false;
    std::string whyNothingIsDrawn; // of a tile that draws nothing
    gltf::Matrix contentToScene = gltf::kIdentity; // a single tile's frame
};

// `name` names the content's layers (empty: the file's stem, or a tile's
// file name). Throws LoadError or ViewerError.
ReadContent ReadSceneContent(const std::string& name, const viewer::Options& options, viewer::Notes& notes);

} // namespace vexascene
