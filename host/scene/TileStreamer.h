// A tileset kept up to date for a moving camera: each Update selects the
// tiles the camera needs by screen-space error, builds missing ones within
// a time budget, shows what is selected (or, while a selected tile is still
// missing, the nearest loaded tile above it, so the picture has no gap),
// and unloads tiles no longer selected, least recently selected first, once
// what the loaded tiles hold passes the memory budget.
#pragma once

#include "ContentBuild.h"

#include <VexaGltfScene/GltfScene.h>

#include "tiles/Tileset.h"
#include "tilestages/TileBuilder.h"

#include <chrono>
#include <cstdint>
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
};

class TileStreamer {
public:
    TileStreamer(tiles::Tileset tileset, const BuildSession& session, const StreamLimits& limits);
    ~TileStreamer();
    TileStreamer(const TileStreamer&) = delete;
    TileStreamer& operator=(const TileStreamer&) = delete;

    vexa::SceneUpdateCounts Update(Ogre::Camera& camera, Ogre::Viewport& viewport);

    // Takes every loaded tile out.
    void Close();

    const tiles::Tileset& Tileset() const { return m_tileset; }

private:
    struct Loaded {
        BuiltModels built;
        std::uint64_t lastSelected = 0; // the Update that last selected it
        bool shown = true;
    };

    void MapParents(const tiles::Tile& tile);
    bool Build(const tiles::Tile& tile, const prepare::ViewState& view);
    std::unordered_set<const tiles::Tile*> Shown(const std::vector<const tiles::Tile*>& selected) const;
    size_t UnloadOverBudget(const std::unordered_set<const tiles::Tile*>& shown);
    void Unload(const tiles::Tile* tile);

    tiles::Tileset m_tileset;
    BuildSession m_session;
    StreamLimits m_limits;
    gltf::ReadBudget m_unused{0}; // the builder's until a tile gives it its own
    tileview::TileBuilder m_builder;
    std::unordered_map<const tiles::Tile*, const tiles::Tile*> m_parents;
    std::unordered_map<const tiles::Tile*, Loaded> m_loaded;
    std::unordered_set<const tiles::Tile*> m_failed;
    std::uint64_t m_update = 0;
    std::uint64_t m_bytesHeld = 0;
};

} // namespace vexascene
