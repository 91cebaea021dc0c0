#include "TileStreamer.h"

#include "CameraView.h"
#include "StreamedTileReading.h"

#include "stages/ExitCodes.h"

#include "gltf/LoadError.h"
#include "tiles/Selection.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreViewport.h>

#include <algorithm>

namespace vexascene {

TileStreamer::TileStreamer(tiles::Tileset tileset, const BuildSession& session, const StreamLimits& limits)
    : m_tileset(std::move(tileset)), m_session(session), m_limits(limits), m_builder(*session.options, m_unused)
{
    MapParents(m_tileset.root);
}

TileStreamer::~TileStreamer()
{
    Close();
}

void TileStreamer::MapParents(const tiles::Tile& tile)
{
    for (const tiles::Tile& child : tile.children) {
        m_parents[&child] = &tile;
        MapParents(child);
    }
}

bool TileStreamer::Build(const tiles::Tile& tile, const prepare::ViewState& view)
{
    try {
        ReadTile read = ReadTileModels(m_tileset, tile, m_builder, m_limits.maxBytesPerTile);
        BuiltModels built = BuildModels(std::move(read.models), view, read.budget, m_session);
        m_bytesHeld += built.bytesHeld;
        m_loaded.emplace(&tile, Loaded{std::move(built), m_update, true});
        return true;
    } catch (const gltf::LoadError& e) {
        m_session.notes->Say(std::string("tile left out: ") + e.what());
    } catch (const viewer::ViewerError& e) {
        m_session.notes->Say(std::string("tile left out: ") + e.what());
    } catch (const Ogre::Exception& e) {
        m_session.notes->Say("tile left out: " + tile.content + ": the engine failed: " + e.getDescription());
    } catch (const std::bad_alloc&) {
        m_session.notes->Say("tile left out: " + tile.content + ": out of memory");
    }
    m_failed.insert(&tile);
    return false;
}

std::unordered_set<const tiles::Tile*> TileStreamer::Shown(const std::vector<const tiles::Tile*>& selected) const
{
    std::unordered_set<const tiles::Tile*> shown;
    for (const tiles::Tile* tile : selected) {
        if (m_loaded.count(tile)) {
            shown.insert(tile);
            continue;
        }
        // Still missing: the nearest loaded tile above stands in for it.
        for (auto up = m_parents.find(tile); up != m_parents.end(); up = m_parents.find(up->second))
            if (m_loaded.count(up->second)) {
                shown.insert(up->second);
                break;
            }
    }
    return shown;
}

void TileStreamer::Unload(const tiles::Tile* tile)
{
    auto found = m_loaded.find(tile);
    TakeOut(found->second.built.content);
    m_bytesHeld -= std::min(m_bytesHeld, found->second.built.bytesHeld);
    m_loaded.erase(found);
}

size_t TileStreamer::UnloadOverBudget(const std::unordered_set<const tiles::Tile*>& shown)
{
    if (m_bytesHeld <= m_limits.memoryBudget)
        return 0;
    std::vector<std::pair<std::uint64_t, const tiles::Tile*>> idle;
    for (const auto& [tile, loaded] : m_loaded)
        if (!shown.count(tile))
            idle.emplace_back(loaded.lastSelected, tile);
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->id < b.second->id;
    });
    size_t unloaded = 0;
    for (const auto& [when, tile] : idle) {
        if (m_bytesHeld <= m_limits.memoryBudget)
            break;
        Unload(tile);
        ++unloaded;
    }
    return unloaded;
}

vexa::SceneUpdateCounts TileStreamer::Update(Ogre::Camera& camera, Ogre::Viewport& viewport)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    ++m_update;
    const prepare::ViewState view = ViewStateOf(camera, viewport);
    std::vector<const tiles::Tile*> selected;
    for (const tiles::Selected& s :
         tiles::SelectTiles(m_tileset, TileViewOf(m_tileset, camera, viewport), m_limits.maxScreenSpaceError))
        selected.push_back(s.tile);

    vexa::SceneUpdateCounts counts;
    for (const tiles::Tile* tile : selected) {
        if (auto found = m_loaded.find(tile); found != m_loaded.end()) {
            found->second.lastSelected = m_update;
            continue;
        }
        if (m_failed.count(tile))
            continue;
        // Parents come first, so the coarse picture is there soonest; at
        // least one tile a frame, however slow.
        if (counts.built > 0 && Clock::now() - start >= m_limits.buildPerUpdate)
            continue;
        if (Build(*tile, view))
            ++counts.built;
    }
    const std::unordered_set<const tiles::Tile*> shown = Shown(selected);
    for (auto& [tile, loaded] : m_loaded) {
        const bool wanted = shown.count(tile) > 0;
        if (wanted != loaded.shown) {
            ShowLayers(loaded.built.content, wanted);
            loaded.shown = wanted;
        }
        if (wanted)
            FollowView(loaded.built, view);
    }
    counts.unloaded = UnloadOverBudget(shown);
    counts.selected = selected.size();
    for (const tiles::Tile* tile : selected)
        if (!m_loaded.count(tile) && !m_failed.count(tile))
            ++counts.loading;
    counts.loaded = m_loaded.size();
    counts.failed = m_failed.size();
    counts.bytesHeld = m_bytesHeld;
    return counts;
}

void TileStreamer::Close()
{
    while (!m_loaded.empty())
        Unload(m_loaded.begin()->first);
    m_failed.clear();
}

} // namespace vexascene
