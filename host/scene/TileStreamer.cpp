/*
 * Turns a camera's view into a set of built and visible tiles. Update selects tiles, builds
 * missing ones on the calling thread, switches visibility, and only then unloads what is over
 * budget. Tiles are known throughout by their address in the tileset's tree, which therefore has
 * to stay unchanged while the streamer lives. A tile is loaded, failed or missing, and a failed
 * one is not tried again until Close empties that set. The workers' reader uses the tileset and
 * the limits, but none of the loaded state.
 */
#include "TileStreamer.h"

#include "CameraView.h"
#include "RequestOrder.h"
#include "StreamedTileReading.h"
#include "TilesetHolding.h"

#include "stages/ExitCodes.h"

#include "gltf/LoadError.h"
#include "tiles/Selection.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreViewport.h>

#include <malloc.h>

#include <algorithm>

namespace vexascene {

namespace {

// Requests queued, being read or read and waiting to be built, for each
// worker: enough to keep every worker busy while the render thread builds.
constexpr size_t kPendingPerWorker = 4;

} // namespace

TileStreamer::TileStreamer(tiles::Tileset tileset, const BuildSession& session, const StreamLimits& limits)
    : m_tileset(std::move(tileset)), m_session(session), m_limits(limits)
{
    // Taken from the member, after the move: the maps' keys are addresses inside this very tree.
    MapParents(m_tileset.root, 0);
    m_treeBytes = TreeBytes(m_tileset);
    // Made last, because the reader uses this object's tileset and limits from other threads. Two
    // workers give a bound of 8 pending tiles.
    if (m_limits.workerThreads > 0)
        m_readers = std::make_unique<TileReaders>(
            m_limits.workerThreads, kPendingPerWorker * m_limits.workerThreads,
            [this](const tiles::Tile& tile, const viewer::Options& options) {
                return ReadTileModels(m_tileset, tile, options, m_limits.maxBytesPerTile);
            });
}

TileStreamer::~TileStreamer()
{
    Close();
}

// The root gets depth 0 and no parent, which is what ends the climb in Shown.
void TileStreamer::MapParents(const tiles::Tile& tile, unsigned depth)
{
    m_depths[&tile] = depth;
    for (const tiles::Tile& child : tile.children) {
        m_parents[&child] = &tile;
        MapParents(child, depth + 1);
    }
}

std::vector<const tiles::Tile*> TileStreamer::MostNeededMissing(const std::vector<tiles::Selected>& selected,
                                                                const tiles::View& view) const
{
    std::vector<TileNeed> needs;
    for (const tiles::Selected& s : selected)
        if (!m_loaded.count(s.tile) && !m_failed.count(s.tile))
            needs.push_back(NeedOf(s, m_depths.at(s.tile), view));
    return MostNeededFirst(std::move(needs));
}

std::vector<const tiles::Tile*> TileStreamer::StillMissing(const std::vector<const tiles::Tile*>& tiles) const
{
    std::vector<const tiles::Tile*> missing;
    for (const tiles::Tile* tile : tiles)
        if (!m_loaded.count(tile) && !m_failed.count(tile))
            missing.push_back(tile);
    return missing;
}

const std::shared_ptr<const viewer::Options>& TileStreamer::ReadOptions()
{
    // The workers read with a copy of their own, which a new moment
    // replaces for the tiles asked for from then on.
    if (!m_readOptions || m_readOptions->time != m_session.options->time)
        m_readOptions = std::make_shared<const viewer::Options>(*m_session.options);
    return m_readOptions;
}

// With workers, none means the tile has not arrived and the caller moves on; without them the tile
// is read here and now, so there is always an arrival.
std::optional<TileArrival> TileStreamer::Arrival(const tiles::Tile& tile)
{
    if (m_readers)
        return m_readers->Take(&tile);
    return Read(tile);
}

TileArrival TileStreamer::Read(const tiles::Tile& tile)
{
    TileArrival arrival;
    try {
        arrival.read = ReadTileModels(m_tileset, tile, *ReadOptions(), m_limits.maxBytesPerTile);
    } catch (...) {
        arrival.failure = std::current_exception();
    }
    return arrival;
}

// Rethrowing a failed read sends it through the same handlers as a failed build: the tile is noted
// as left out and joins the failed ones. An exception of another type passes on to the caller of
// Update.
bool TileStreamer::Build(const tiles::Tile& tile, TileArrival arrival, const prepare::ViewState& view)
{
    try {
        if (arrival.failure)
            std::rethrow_exception(arrival.failure);
        ReadTile& read = *arrival.read;
        tileview::NameInScene(read.models, m_stems);
        BuiltModels built = BuildModels(std::move(read.models), view, read.budget, m_session);
        // Counted before the next line moves the build away.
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

// Takes the tiles in order and skips those not arrived. The time is looked at only between tiles,
// so the last one may overrun: with 8 ms, builds of 3 and 6 ms both run and end at 9, and a third
// waits. A failed build does not count as the one tile that each update is allowed.
size_t TileStreamer::BuildArrived(const std::vector<const tiles::Tile*>& missing, const prepare::ViewState& view)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    size_t built = 0;
    for (const tiles::Tile* tile : missing) {
        // At least one tile an update, however slow.
        if (built > 0 && Clock::now() - start >= m_limits.buildPerUpdate)
            break;
        if (std::optional<TileArrival> arrival = Arrival(*tile))
            built += Build(*tile, std::move(*arrival), view) ? 1 : 0;
    }
    return built;
}

size_t TileStreamer::BuildEveryMissing(const std::vector<const tiles::Tile*>& missing, const prepare::ViewState& view)
{
    size_t built = 0;
    // Each turn asks for the rest of the list, so the place freed by the last build goes to a tile
    // further on.
    for (size_t i = 0; i < missing.size(); ++i) {
        std::optional<TileArrival> arrival;
        if (m_readers) {
            // The workers read ahead of the build, as many as the queue holds.
            m_readers->Want({missing.begin() + long(i), missing.end()}, ReadOptions());
            arrival = m_readers->TakeWhenRead(missing[i]);
        }
        // There is no arrival without workers, once they have stopped, or when other tiles filled
        // the bound before this one was queued; it is then read here.
        if (!arrival)
            arrival = Read(*missing[i]);
        built += Build(*missing[i], std::move(*arrival), view) ? 1 : 0;
    }
    return built;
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
    // The unsigned total stops at zero instead of wrapping round.
    m_bytesHeld -= std::min(m_bytesHeld, found->second.built.bytesHeld);
    m_loaded.erase(found);
}

size_t TileStreamer::UnloadOverBudget(const std::unordered_set<const tiles::Tile*>& shown,
                                      std::uint64_t besideTiles)
{
    const auto overBudget = [&] { return m_bytesHeld + besideTiles > m_limits.memoryBudget; };
    if (!overBudget())
        return 0;
    // Collected first, since unloading erases from the map being walked.
    std::vector<std::pair<std::uint64_t, const tiles::Tile*>> idle;
    for (const auto& [tile, loaded] : m_loaded)
        if (!shown.count(tile))
            idle.emplace_back(loaded.lastSelected, tile);
    // Equal ages go by id, so the order does not depend on the hash map's.
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->id < b.second->id;
    });
    size_t unloaded = 0;
    // The budget is looked at again before each tile: with a budget of 512 and 620 held in all,
    // idle tiles of 70 and 60 both go (550, then 490) and a third stays. Shown tiles are not in
    // the list, so the total can remain over budget.
    for (const auto& [when, tile] : idle) {
        if (!overBudget())
            break;
        Unload(tile);
        ++unloaded;
    }
    return unloaded;
}

void TileStreamer::FollowShownTiles(const prepare::ViewState& view)
{
    for (auto& [tile, loaded] : m_loaded)
        if (loaded.shown)
            FollowView(loaded.built, view);
}

std::set<std::string> TileStreamer::SelectedContents() const
{
    std::set<std::string> contents;
    for (const tiles::Tile* tile : m_lastSelected)
        contents.insert(tile->content);
    return contents;
}

std::vector<const BuiltModels*> TileStreamer::ShownBuilds() const
{
    std::vector<const BuiltModels*> shown;
    std::unordered_set<const tiles::Tile*> seen;
    for (const tiles::Tile* tile : m_lastSelected) {
        auto found = m_loaded.find(tile);
        if (found != m_loaded.end() && found->second.shown && seen.insert(tile).second)
            shown.push_back(&found->second.built);
    }
    // Stand-ins for selected tiles still missing.
    for (const auto& [tile, loaded] : m_loaded)
        if (loaded.shown && seen.insert(tile).second)
            shown.push_back(&loaded.built);
    return shown;
}

vexa::SceneUpdateCounts TileStreamer::Update(Ogre::Camera& camera, Ogre::Viewport& viewport)
{
    const prepare::ViewState view = ViewStateOf(camera, viewport);
    // A frozen streamer selects, reads and unloads nothing; it repeats the last counts, less what
    // that Update built and unloaded.
    if (m_frozen) {
        FollowShownTiles(view);
        vexa::SceneUpdateCounts counts = m_lastCounts;
        counts.built = counts.unloaded = 0;
        return counts;
    }
    ++m_update;
    const tiles::View tileView = TileViewOf(m_tileset, camera, viewport);
    const std::vector<tiles::Selected> selection =
        tiles::SelectTiles(m_tileset, tileView, m_limits.maxScreenSpaceError);
    std::vector<const tiles::Tile*> selected;
    for (const tiles::Selected& s : selection) {
        selected.push_back(s.tile);
        if (auto found = m_loaded.find(s.tile); found != m_loaded.end())
            found->second.lastSelected = m_update;
    }

    vexa::SceneUpdateCounts counts;
    const std::vector<const tiles::Tile*> missing = MostNeededMissing(selection, tileView);
    counts.built = m_limits.buildEverySelected ? BuildEveryMissing(missing, view) : BuildArrived(missing, view);
    // Asked for after the build, so that the places it freed are taken at once.
    if (m_readers)
        m_readers->Want(StillMissing(missing), ReadOptions());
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
    // What arrived after this is counted by the next Update.
    const std::uint64_t besideTiles = m_treeBytes + (m_readers ? m_readers->ArrivedBytes() : 0);
    counts.unloaded = UnloadOverBudget(shown, besideTiles);
    counts.selected = selected.size();
    for (const tiles::Tile* tile : selected)
        if (!m_loaded.count(tile) && !m_failed.count(tile))
            ++counts.loading;
    counts.loaded = m_loaded.size();
    counts.failed = m_failed.size();
    counts.bytesHeld = m_bytesHeld + besideTiles;
    m_lastSelected = std::move(selected);
    m_lastCounts = counts;
    return counts;
}

// Can run again, as it does when the destructor follows a caller's own Close: the second time no
// worker or loaded tile is left.
void TileStreamer::Close()
{
    // The workers may be waiting on a server: their transfers are cut.
    m_tileset.source->StopTransfers();
    if (m_readers)
        m_readers->Stop();
    while (!m_loaded.empty())
        Unload(m_loaded.begin()->first);
    // The allocator would keep the freed tiles' pages for whatever the
    // process allocates next; a host that closed a city wants them back.
    malloc_trim(0);
    m_failed.clear();
    m_lastSelected.clear();
}

} // namespace vexascene
