// The contents of a run's tiles read ahead of their use, several at once on
// threads of their own (a web server answers them side by side), handed
// back in order of the requests, inflated and charged to the run's budget
// on the calling thread as ReadContent does. A read that fails is thrown
// where its turn comes, as if it had been read then. The reads in flight
// share what the budget has left, each an equal part: one larger than its
// part is read again in its turn, with the whole budget, so that a large
// tile is read and a message is the one a read in order gives. One given
// up with reads in flight (its reader failed) stops the source's transfers:
// the source is of the run that failed.
#pragma once

#include "ContentSource.h"

#include <deque>
#include <future>
#include <string>
#include <vector>

namespace tiles {

class ReadAhead {
public:
    struct Request {
        std::string reference;
        std::string what; // "content of tile root/2", for messages
    };

    // `file` names who asks in messages; with `inFlight` 0 each read is
    // made in its turn on the calling thread.
    ReadAhead(const ContentSource& source, std::string file, std::vector<Request> requests, size_t inFlight);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next request's bytes; throws LoadError as ReadContent does.
    Bytes Next(gltf::ReadBudget& budget);

private:
    void StartUpTo(size_t end, const gltf::ReadBudget& budget);

    const ContentSource& m_source;
    std::string m_file;
    std::vector<Request> m_requests;
    size_t m_inFlight;
    size_t m_started = 0;
    size_t m_taken = 0;
    std::deque<std::future<Bytes>> m_pending;
};

} // namespace tiles
