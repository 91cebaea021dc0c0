// Worker threads that read tiles while the render thread goes on drawing:
// a short queue of requests, most needed first, which the render thread
// replaces once an Update with the tiles it wants now, so that a tile no
// longer wanted is dropped before it is read. What a worker read waits,
// arrived, until the render thread takes it to build it, or until it is
// no longer wanted. Requests queued, being read and arrived together stay
// within a bound, which bounds what is held in memory besides the engine.
// A worker never calls the engine: it runs the reader it is given.
#pragma once

#include "StreamedTileReading.h"

#include "stages/Options.h"

#include "tiles/Tileset.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vexascene {

// A tile read, or what went wrong reading it (rethrown where it is built).
struct TileArrival {
    std::optional<ReadTile> read;
    std::exception_ptr failure;
};

class TileReaders {
public:
    using Reader = std::function<ReadTile(const tiles::Tile&, const viewer::Options&)>;

    TileReaders(unsigned threads, size_t maxPending, Reader reader);
    // Stops the workers and waits for them.
    ~TileReaders();
    TileReaders(const TileReaders&) = delete;
    TileReaders& operator=(const TileReaders&) = delete;

    // The tiles wanted now, most needed first, to be read with `options`:
    // queued requests and arrivals of other tiles are dropped, and the
    // first wanted tiles neither being read nor arrived are queued while
    // the bound allows.
    void Want(const std::vector<const tiles::Tile*>& ordered, std::shared_ptr<const viewer::Options> options);

    // The tile's arrival, handed over; none while it is still on its way.
    std::optional<TileArrival> Take(const tiles::Tile* tile);
    // The same once it has arrived, waiting while it is queued or being
    // read; none when it is neither (or the workers stop).
    std::optional<TileArrival> TakeWhenRead(const tiles::Tile* tile);

    // What the arrivals waiting to be built will hold once built, as their
    // reads charged it (a tile being read is not counted until it arrives).
    std::uint64_t ArrivedBytes();

    // Drops what is queued, waits for the reads in flight and drops them
    // and everything arrived. No request is taken afterwards.
    void Stop();

private:
    void Work();
    // The tile's arrival taken out of the arrived ones; with the lock held.
    std::optional<TileArrival> HandOver(const tiles::Tile* tile);
    size_t Pending() const { return m_queue.size() + m_reading.size() + m_arrived.size(); }

    const size_t m_maxPending;
    const Reader m_reader;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_arrival; // a read is done
    bool m_stopping = false;
    std::deque<const tiles::Tile*> m_queue;
    std::unordered_set<const tiles::Tile*> m_reading;
    std::unordered_map<const tiles::Tile*, TileArrival> m_arrived;
    std::shared_ptr<const viewer::Options> m_options;
    std::vector<std::thread> m_workers;
};

} // namespace vexascene
