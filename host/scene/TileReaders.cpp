/*
 * Runs a given reader on worker threads and moves each tile from the queue to the set being read
 * and then to the arrivals, from which a caller takes it. One mutex guards those containers, the
 * options and the stop flag, and is released while a tile is read. One condition wakes workers
 * when there is work, the other wakes a caller waiting for a tile. Stopping is final.
 */
#include "TileReaders.h"

#include <algorithm>

namespace vexascene {

TileReaders::TileReaders(unsigned threads, size_t maxPending, Reader reader)
    : m_maxPending(maxPending), m_reader(std::move(reader))
{
    for (unsigned i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { Work(); });
}

TileReaders::~TileReaders()
{
    Stop();
}

void TileReaders::Want(const std::vector<const tiles::Tile*>& ordered, std::shared_ptr<const viewer::Options> options)
{
    // Arrivals no longer wanted are freed outside the lock.
    std::vector<TileArrival> dropped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        const std::unordered_set<const tiles::Tile*> wanted(ordered.begin(), ordered.end());
        for (auto it = m_arrived.begin(); it != m_arrived.end();)
            if (wanted.count(it->first)) {
                ++it;
            } else {
                dropped.push_back(std::move(it->second));
                it = m_arrived.erase(it);
            }
        m_queue.clear();
        m_options = std::move(options);
        // Reads in flight and kept arrivals use up places first: with a bound of 8, 2 tiles being
        // read and 3 arrived, at most 3 are queued. A tile being read that is no longer wanted
        // still counts, and once arrived it is dropped by the next call that does not want it.
        for (const tiles::Tile* tile : ordered) {
            if (Pending() >= m_maxPending)
                break;
            if (!m_reading.count(tile) && !m_arrived.count(tile))
                m_queue.push_back(tile);
        }
    }
    m_wake.notify_all();
}

std::optional<TileArrival> TileReaders::HandOver(const tiles::Tile* tile)
{
    auto found = m_arrived.find(tile);
    if (found == m_arrived.end())
        return std::nullopt;
    TileArrival arrival = std::move(found->second);
    m_arrived.erase(found);
    return arrival;
}

std::optional<TileArrival> TileReaders::Take(const tiles::Tile* tile)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return HandOver(tile);
}

std::optional<TileArrival> TileReaders::TakeWhenRead(const tiles::Tile* tile)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto onItsWay = [&] {
        return m_reading.count(tile) || std::find(m_queue.begin(), m_queue.end(), tile) != m_queue.end();
    };
    // A finished read of another tile also wakes this wait, so the condition looks for this tile.
    // A tile that Want did not queue for lack of room ends the wait at once with none.
    m_arrival.wait(lock, [&] { return m_stopping || m_arrived.count(tile) || !onItsWay(); });
    return HandOver(tile);
}

std::uint64_t TileReaders::ArrivedBytes()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::uint64_t bytes = 0;
    for (const auto& [tile, arrival] : m_arrived)
        if (arrival.read)
            bytes += arrival.read->budget.Limit() - arrival.read->budget.Left();
    return bytes;
}

void TileReaders::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_arrival.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    m_arrived.clear();
}

void TileReaders::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const tiles::Tile* tile = m_queue.front();
        m_queue.pop_front();
        // Popped and marked under one lock, so a waiting caller never finds the tile neither
        // queued nor being read.
        m_reading.insert(tile);
        const std::shared_ptr<const viewer::Options> options = m_options;
        lock.unlock();
        TileArrival arrival;
        try {
            arrival.read = m_reader(*tile, *options);
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it travels with
            // the arrival instead.
            arrival.failure = std::current_exception();
        }
        lock.lock();
        m_reading.erase(tile);
        if (m_stopping) {
            // What was read is freed here, without the lock.
            lock.unlock();
            return;
        }
        m_arrived.emplace(tile, std::move(arrival));
        m_arrival.notify_all();
    }
}

} // namespace vexascene
