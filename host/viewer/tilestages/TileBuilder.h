// Tile content built through the library, in two steps: first every tile's
// model is read and prepared without the engine (the glTF of batched and
// instanced models, the generated model of a point cloud, the edits for
// instancing and styling), so that the camera can be placed to take it in;
// then each goes through the viewer's material and mesh stages, every
// entity of a tile on the tile's layer.
#pragma once

#include "InstancedMeshes.h"

#include "stages/EngineMessages.h"
#include "stages/Names.h"
#include "stages/Notes.h"
#include "stages/Options.h"
#include "gltf/Model.h"
#include "gltf/Transforms.h"
#include "prepare/SemanticValues.h"
#include "tiles/TileContent.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tileview {

struct TilePlace {
    std::string layer;       // the tile's layer: its path
    std::string rootFolder;  // no URI leads outside this folder (the tileset's)
    std::string tileFolder;  // the tile's folder inside it ("" at the top)
    gltf::Matrix toViewer = gltf::kIdentity; // the tile's frame (Z up) into the viewer's (Y up)
    double geometricError = 0;               // the tile's, 0 for a tile file alone

    std::string Folder() const { return tileFolder.empty() ? rootFolder : rootFolder + "/" + tileFolder; }
};

class TileBuilder {
public:
    // Files the tiles' glTF names and the pixels of their images are charged to `budget`.
    TileBuilder(const viewer::Options& options, viewer::Notes& notes, gltf::ReadBudget& budget)
        : m_options(options), m_notes(notes), m_budget(budget)
    {
    }

    // Reads the content's models (inner tiles of a composite too); no engine yet.
    void Add(const tiles::TileContent& content, const TilePlace& place);

    // What the view must take in, in the viewer's frame.
    std::vector<gltf::Vector3> Outline() const;

    // Builds every model added, with `view` for the uniforms the host
    // computes; `messages` lends a failed shader its compiler's log.
    void BuildAll(const prepare::ViewState& view, viewer::EngineMessages* messages);

    size_t Entities() const { return m_counts.entities; }
    size_t SubMeshes() const { return m_counts.subMeshes; }

private:
    struct Prepared {
        gltf::Model model;
        const viewer::Names* names = nullptr;
        TilePlace place;
        gltf::Matrix base = gltf::kIdentity; // the model's coordinates into the viewer's frame
        size_t featureCount = 0;
        bool styled = false;
        bool instanced = false;
        InstancePlacements instances;
        bool points = false;
        double pointSpacing = 0; // the length a point covers: the tile's geometric error, else the cloud's spacing
        double pointSize = 1;    // in pixels: fixed, or the most an attenuated point takes
    };

    void AddBatched(const tiles::TileContent& content, const TilePlace& place);
    void AddInstanced(const tiles::TileContent& content, const TilePlace& place);
    void AddPoints(const tiles::TileContent& content, const TilePlace& place);
    // Styling edits when the user asked for them on this tile, then the producer dialect.
    void PrepareShaders(Prepared& prepared, bool instanced);
    void SizePoints(Prepared& prepared, const prepare::ViewState& view);
    void Build(Prepared& prepared, const prepare::ViewState& view, viewer::EngineMessages* messages);
    Prepared& Keep(gltf::Model model, const std::string& file, const TilePlace& place);
    void ChargeHolding(const Prepared& prepared, const std::string& file);

    const viewer::Options& m_options;
    viewer::Notes& m_notes;
    gltf::ReadBudget& m_budget;
    BuiltCounts m_counts;
    unsigned m_objectId = 1;
    // Models and names that the stages refer to while they are built.
    std::deque<Prepared> m_prepared;
    std::deque<viewer::Names> m_names;
    std::unordered_set<std::string> m_stems;
    std::unordered_map<std::string, unsigned> m_drawingsOf; // by file: drawings named so far
};

} // namespace tileview
