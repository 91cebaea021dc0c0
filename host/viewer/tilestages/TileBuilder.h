// Tile content made into the models a run builds, without the engine: the
// glTF of batched and instanced models (read by the one glTF entry), the
// generated model of a point cloud, the edits for instancing and styling,
// each placed in the viewer's frame on the tile's layer, with the kind of
// content it is (TileKinds.h).
#pragma once

#include "ModelStems.h"

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/SceneModel.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"
#include "gltf/Transforms.h"
#include "tiles/ContentSource.h"
#include "tiles/TileContent.h"

#include <deque>
#include <string>
#include <utility>

namespace tileview {

struct TilePlace {
    std::string layer;       // the tile's layer: its path
    std::string rootFolder;  // no URI leads outside this folder (the tileset's, the source's Folder())
    std::string tileFolder;  // the tile's folder inside it ("" at the top), or an absolute URL's
    std::shared_ptr<const tiles::ContentSource> source; // what reads the files the tile names
    gltf::Matrix toViewer = gltf::kIdentity; // the tile's frame (Z up) into the viewer's (Y up)
    double geometricError = 0;               // the tile's, 0 for a tile file alone

    std::string Folder() const
    {
        return tileFolder.empty() ? rootFolder : gltf::HasUriScheme(tileFolder) ? tileFolder : rootFolder + "/" + tileFolder;
    }
};

class TileBuilder {
public:
    // Files the tiles' glTF names and the pixels of their images are charged to `budget`.
    TileBuilder(const viewer::Options& options, gltf::ReadBudget& budget) : m_options(options), m_budget(&budget) {}

    // The tiles added from now on are charged to `budget` (a budget of
    // their own for each tile a scene streams in).
    void UseBudget(gltf::ReadBudget& budget) { m_budget = &budget; }

    // Reads the content's models (inner tiles of a composite too); no engine yet.
    void Add(const tiles::TileContent& content, const TilePlace& place);

    // The models added so far, in order.
    std::deque<viewer::SceneModel>& Models() { return m_models; }
    // The models added so far, handed over; the next Add starts afresh
    // (the names given stay taken).
    std::deque<viewer::SceneModel> TakeModels() { return std::exchange(m_models, {}); }

    // One kind's model each (TileKind.h); Add chooses.
    void AddBatched(const tiles::TileContent& content, const TilePlace& place);
    void AddInstanced(const tiles::TileContent& content, const TilePlace& place);
    void AddPoints(const tiles::TileContent& content, const TilePlace& place);

private:
    gltf::Model ReadInstancedGltf(const tiles::TileContent& content, const TilePlace& place);
    // The styles the user gave for this tile, once its model is edited for
    // them, then for the producer's dialect.
    std::vector<viewer::FeatureStyle> PrepareShaders(viewer::SceneModel& m, size_t featureCount,
                                                     const tiles::BatchTable& table, bool instanced);
    void ChargeHolding(viewer::SceneModel& m, const std::string& file);
    viewer::SceneModel& Keep(gltf::Model model, const std::string& file, const TilePlace& place,
                             const gltf::Matrix& base);

    const viewer::Options& m_options;
    gltf::ReadBudget* m_budget;
    std::deque<viewer::SceneModel> m_models;
    ModelStems m_stems;
};

} // namespace tileview
