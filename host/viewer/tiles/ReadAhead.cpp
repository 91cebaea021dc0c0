#include "ReadAhead.h"

#include "Gzip.h"

#include "gltf/LoadError.h"

#include <limits>

namespace tiles {

ReadAhead::ReadAhead(const ContentSource& source, std::string file, std::vector<Request> requests, size_t inFlight)
    : m_source(source), m_file(std::move(file)), m_requests(std::move(requests)), m_inFlight(inFlight)
{
}

ReadAhead::~ReadAhead()
{
    // Reads still in flight are of a run that failed before their turn:
    // none is wanted, and a server that holds them does not hold its end.
    if (!m_pending.empty())
        m_source.StopTransfers();
    for (std::future<Bytes>& pending : m_pending)
        if (pending.valid())
            pending.wait();
}

void ReadAhead::StartUpTo(size_t end, const gltf::ReadBudget& budget)
{
    // The reads in flight together take no more than the run has left, each
    // its share; what one takes is charged in its turn.
    const std::uint64_t left = budget.Left() / m_inFlight;
    for (; m_started < std::min(end, m_requests.size()); ++m_started) {
        const Request& request = m_requests[m_started];
        m_pending.push_back(std::async(std::launch::async, [this, &request, left] {
            gltf::ReadBudget own(left);
            return m_source.ReadReference(request.reference, m_file, request.what,
                                          std::numeric_limits<std::uint64_t>::max(), &own);
        }));
    }
}

Bytes ReadAhead::Next(gltf::ReadBudget& budget)
{
    const Request& request = m_requests.at(m_taken++);
    if (m_inFlight == 0) {
        m_started = m_taken;
        return ReadContent(m_source, request.reference, m_file, request.what, &budget);
    }
    StartUpTo(m_taken + m_inFlight - 1, budget);
    std::future<Bytes> pending = std::move(m_pending.front());
    m_pending.pop_front();
    Bytes bytes;
    try {
        bytes = pending.get();
    } catch (const gltf::LoadError& e) {
        if (e.Kind() != gltf::LoadErrorKind::LimitReached)
            throw;
        return ReadContent(m_source, request.reference, m_file, request.what, &budget);
    }
    budget.Take(bytes.size(), m_file, request.what + " (" + gltf::Quote(request.reference) + ")");
    StartUpTo(m_taken + m_inFlight, budget);
    return InflateIfGzip(std::move(bytes), request.reference, kMaxInflatedBytes, &budget);
}

} // namespace tiles
