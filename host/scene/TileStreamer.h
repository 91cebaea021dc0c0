// A tileset kept up to date for a moving camera: each Update selects the
// tiles the camera needs by screen-space error, asks for missing ones most
// needed first (RequestOrder.h), builds those read within a time budget, shows what is selected
// (or, while a selected tile is still missing, the nearest loaded tile
// above it, so the picture has no gap), and unloads tiles no longer
// selected, least recently selected first, once what the scene holds
// passes the memory budget: the loaded tiles, the tileset's tree and the
// tiles read and waiting to be built. Tiles are read on worker threads, or inside
// Update when there are none.
#pragma once

#include "ContentBuild.h"
#include "TileReaders.h"

#include <VexaGltfScene/GltfScene.h>

#include "tiles/Selection.h"
#include "tiles/Tileset.h"
#include "tilestages/ModelStems.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ogre {
class Camera;
class Viewport;
} // namespace Ogre

namespace vexascene {

struct StreamLimits {
    std::uint64_t memoryBudget = 512ull << 20;
    double maxScreenSpaceError = 16;
    std::chrono::duration<double, std::milli> buildPerUpdate{8};
    std::uint64_t maxBytesPerTile = 1ull << 30;
    unsigned workerThreads = 2; // 0: tiles are read inside Update
    bool buildEverySelected = false; // no time budget: every missing selected tile in one Update
};

class TileStreamer {
public:
    TileStreamer(tiles::Tileset tileset, const BuildSession& session, const StreamLimits& limits);
    ~TileStreamer();
    TileStreamer(const TileStreamer&) = delete;
    TileStreamer& operator=(const TileStreamer&) = delete;

    vexa::SceneUpdateCounts Update(Ogre::Camera& camera, Ogre::Viewport& viewport);

    // While frozen, Update only sets anew what the shown tiles compute
    // from the view.
    void Freeze(bool frozen) { m_frozen = frozen; }

    // The content paths of the tiles the last Update selected.
    std::set<std::string> SelectedContents() const;

    // The shown tiles' builds, in the order of the last selection.
    std::vector<const BuiltModels*> ShownBuilds() const;

    // Stops the workers (their transfers cut, the reads in flight waited
    // for) and takes every loaded tile out.
    void Close();

    const tiles::Tileset& Tileset() const { return m_tileset; }

private:
    struct Loaded {
        BuiltModels built;
        std::uint64_t lastSelected = 0; // the Update that last selected it
        bool shown = true;
    };

    void MapParents(const tiles::Tile& tile, unsigned depth);
    std::vector<const tiles::Tile*> MostNeededMissing(const std::vector<tiles::Selected>& selected,
                                                      const tiles::View& view) const;
    std::vector<const tiles::Tile*> StillMissing(const std::vector<const tiles::Tile*>& tiles) const;
    const std::shared_ptr<const viewer::Options>& ReadOptions();
    std::optional<TileArrival> Arrival(const tiles::Tile& tile);
    bool Build(const tiles::Tile& tile, TileArrival arrival, const prepare::ViewState& view);
    TileArrival Read(const tiles::Tile& tile);
    size_t BuildArrived(const std::vector<const tiles::Tile*>& missing, const prepare::ViewState& view);
    // Waits for each tile's read (the workers reading ahead), whatever the time budget.
    size_t BuildEveryMissing(const std::vector<const tiles::Tile*>& missing, const prepare::ViewState& view);
    std::unordered_set<const tiles::Tile*> Shown(const std::vector<const tiles::Tile*>& selected) const;
    void FollowShownTiles(const prepare::ViewState& view);
    // `besideTiles`: what the tree and the arrivals hold.
    size_t UnloadOverBudget(const std::unordered_set<const tiles::Tile*>& shown, std::uint64_t besideTiles);
    void Unload(const tiles::Tile* tile);

    tiles::Tileset m_tileset;
    BuildSession m_session;
    StreamLimits m_limits;
    tileview::ModelStems m_stems;
    std::shared_ptr<const viewer::Options> m_readOptions; // what the workers read with
    std::unique_ptr<TileReaders> m_readers; // none: read inside Update
    std::unordered_map<const tiles::Tile*, const tiles::Tile*> m_parents;
    std::unordered_map<const tiles::Tile*, unsigned> m_depths;
    std::unordered_map<const tiles::Tile*, Loaded> m_loaded;
    std::unordered_set<const tiles::Tile*> m_failed;
    std::uint64_t m_update = 0;
    std::uint64_t m_bytesHeld = 0; // by the loaded tiles
    std::uint64_t m_treeBytes = 0;
    bool m_frozen = false;
    std::vector<const tiles::Tile*> m_lastSelected;
    vexa::SceneUpdateCounts m_lastCounts;
};

} // namespace vexascene
