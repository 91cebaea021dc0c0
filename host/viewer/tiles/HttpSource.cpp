/*
 * Reads a tileset's files from a web server. A reference is resolved within the tileset's folder,
 * looked up in the response cache if there is one, and fetched when the kept answer is absent or
 * stale. A fetch runs under limits and with retries, then reads on from the kept body after a 304,
 * or turns the outcome into bytes or a LoadError. One stop flag ends both the transfers and the
 * waits between them.
 */
#include "HttpSource.h"

#include "Gzip.h"

#include "gltf/LoadError.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace tiles {

namespace {

// A failed connection, a 5xx and a 429 (too many requests) may pass with time. A 404, a timeout or
// an oversized answer is final, as asking again would likely only repeat the wait.
bool WorthRetrying(const TransferResult& result)
{
    if (result.outcome == TransferResult::ConnectionFailed)
        return true;
    return result.outcome == TransferResult::Done && (result.status >= 500 || result.status == 429);
}

std::string Seconds(double seconds)
{
    // Rounds to a tenth: 1.25 becomes 1.3, and the zeros of "1.300000" are then cut. For 30 the
    // cutting halts at the point, leaving "30.", and the point goes next.
    const double rounded = std::round(seconds * 10) / 10;
    std::string text = std::to_string(rounded);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text + " s";
}

// Sleeps `seconds` in short steps; false as soon as `stopped` is set.
bool SleepUnlessStopped(double seconds, const std::atomic<bool>& stopped)
{
    using Clock = std::chrono::steady_clock;
    // Measured on the steady clock, so a change of the system time cannot stretch or cut the wait.
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const Clock::duration step = std::chrono::milliseconds(20);
    while (!stopped) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return true;
        // The last step is shortened to the time left, and a stop is noticed after about one step.
        std::this_thread::sleep_for(std::min(end - now, step));
    }
    return false;
}

} // namespace

HttpSource::HttpSource(WebAddress folder, SourceSettings settings)
    : m_folder(std::move(folder)), m_folderText(m_folder.FolderText()), m_settings(std::move(settings))
{
    // Without a cache folder m_cache stays empty, and each read goes to the server.
    if (!m_settings.cacheFolder.empty())
        m_cache.emplace(m_settings.cacheFolder);
}

std::unique_ptr<gltf::ReadingBoundary> HttpSource::Boundary() const
{
    return std::make_unique<gltf::ReadingBoundary>(m_folderText, this);
}

TransferLimits HttpSource::LimitsOf(std::uint64_t maxBytes) const
{
    TransferLimits limits;
    // Connecting is part of the whole transfer, so 10 s to connect under a total of 5 s becomes 5
    // s.
    limits.connectTimeoutSeconds = std::min(m_settings.connectTimeoutSeconds, m_settings.transferTimeoutSeconds);
    limits.totalTimeoutSeconds = m_settings.transferTimeoutSeconds;
    limits.maxBytes = maxBytes;
    limits.caFile = m_settings.caFile;
    // A pointer to the live flag, so the limits must not outlive this source.
    limits.stop = &m_stopped;
    return limits;
}

TransferResult HttpSource::TransferWithRetries(const std::string& url, const TransferLimits& limits) const
{
    double delay = m_settings.firstRetryDelaySeconds;
    // The first transfer is made even if `attempts` is 1 or less. With 4 attempts and a first
    // delay of 0.5 s, the waits are 0.5, 1 and 2 s.
    for (int attempt = 1;; ++attempt) {
        TransferResult result = TransferOnce(url, limits);
        if (attempt >= m_settings.attempts || !WorthRetrying(result))
            return result;
        if (!SleepUnlessStopped(delay, m_stopped)) {
            // Replaces the last attempt's outcome, so that the error speaks of the stop and not of
            // the server.
            result.outcome = TransferResult::Stopped;
            return result;
        }
        delay *= 2;
    }
}

std::vector<std::uint8_t> HttpSource::ReadReference(const std::string& reference, const std::string& file,
                                                    const std::string& what, std::uint64_t maxLength,
                                                    gltf::ReadBudget* budget) const
{
    std::string fault;
    const std::optional<WebAddress> address = ResolveWithin(m_folder, reference, fault);
    if (!address)
        throw gltf::LoadError(file, what + ": URI " + gltf::Quote(reference) + " " + fault);
    // The folder's query goes along with the reference's own, and the resulting text is also the
    // cache key.
    const std::string url = WebAddress{address->scheme, address->host, address->port, address->path,
                                       WithParametersOf(address->query, m_folder.query)}
                                .Text();
    // The smaller of the limit for one file and what the budget has left. Received compares it
    // with the budget again to tell which of the two was passed.
    const std::uint64_t limit = std::min<std::uint64_t>(kMaxInflatedBytes, budget ? budget->Left() : kMaxInflatedBytes);
    std::optional<KeptAnswer> kept = m_cache ? m_cache->Find(url, limit) : std::nullopt;
    // Only a fresh entry gives up its body here. A stale one is handed on whole, because its
    // validators and body are needed for a 304.
    Bytes body = kept && IsFresh(kept->freshness, SecondsNow())
                     ? std::move(kept->body)
                     : Fetched(url, std::move(kept), reference, file, what, limit, budget);
    // A buffer takes no more than its length, as from a file.
    if (body.size() > maxLength)
        body.resize(static_cast<size_t>(maxLength));
    // Charged after the cut, for cached bodies as for fetched ones: 1000 bytes read for a buffer
    // of 600 cost 600. The cache was given the body before the cut.
    if (budget)
        budget->Take(body.size(), file, what + " (" + gltf::Quote(reference) + ")");
    return body;
}

Bytes HttpSource::Fetched(const std::string& url, std::optional<KeptAnswer> kept, const std::string& reference,
                          const std::string& file, const std::string& what, std::uint64_t limit,
                          gltf::ReadBudget* budget) const
{
    TransferLimits limits = LimitsOf(limit);
    if (kept)
        limits.requestHeaders = RevalidationHeaders(kept->freshness);
    // An entry without validators adds no headers, so the request is a plain one and its 200
    // brings a new body.
    const TransferResult result = TransferWithRetries(url, limits);
    Freshness answered = FreshnessOf(result.headers, SecondsNow());
    Bytes body;
    if (kept && result.outcome == TransferResult::Done && result.status == 304) {
        // Still what was kept: read on from the cache, fresh again.
        body = std::move(kept->body);
        answered = Renewed(kept->freshness, std::move(answered));
    } else {
        body = Received(result, url, reference, file, what, limit, budget);
    }
    // Received throws for everything but a 200, so no error page is stored and a failed request
    // does not overwrite the kept entry.
    if (m_cache)
        m_cache->Store(url, body, answered);
    return body;
}

Bytes HttpSource::Received(const TransferResult& result, const std::string& url, const std::string& reference,
                           const std::string& file, const std::string& what, std::uint64_t limit,
                           gltf::ReadBudget* budget) const
{
    // The file named on the command line is named once.
    const std::string named = file == url ? std::string() : what + ": " + gltf::Quote(reference) + " (" + url + ") ";
    const std::string status = "HTTP " + std::to_string(result.status);
    switch (result.outcome) {
    case TransferResult::Done:
        if (result.status == 200)
            return result.body;
        if (result.status == 404 || result.status == 410)
            throw gltf::LoadError(file, named + "is not on the server (" + status + ")", gltf::LoadErrorKind::NotFound);
        if (result.status >= 300 && result.status < 400)
            throw gltf::LoadError(file, named + "is redirected (" + status + "); redirects are not followed");
        throw gltf::LoadError(file, named + "is refused by the server (" + status +
                                        (WorthRetrying(result) ? ", " + std::to_string(m_settings.attempts) + " attempts)" : ")"));
    case TransferResult::TooLarge:
        // When the budget set the limit, charging at least one byte more than it has left makes
        // Take throw the budget's own error. The message below is for the limit on one file.
        if (budget && limit == budget->Left())
            budget->Take(std::max(result.announced, limit + 1), file, what + " (" + gltf::Quote(reference) + ")");
        throw gltf::LoadError(file, named + "is larger than " + gltf::DescribeBytes(limit) + ", the most one file may be");
    case TransferResult::TimedOut:
        throw gltf::LoadError(file, named + "has no whole answer within " + Seconds(m_settings.transferTimeoutSeconds) +
                                        " (" + m_settings.transferTimeoutName + "; " + result.error + ")");
    case TransferResult::Stopped: throw gltf::LoadError(file, named + "was not read: its reading was stopped");
    case TransferResult::ConnectionFailed:
        throw gltf::LoadError(file, named + "cannot be reached (" + result.error + "; " +
                                        std::to_string(m_settings.attempts) + " attempts)");
    case TransferResult::Failed: break;
    }
    throw gltf::LoadError(file, named + "cannot be read (" + result.error + ")");
}

} // namespace tiles
