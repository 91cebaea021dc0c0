// A tileset on a web server (http: or https:): references are resolved
// against the tileset's folder URL and must stay inside it, or be absolute
// URLs of the same origin; the query of the tileset's URL goes with each. Each read is one transfer on the calling thread
// (several threads read at once), tried again with a doubling delay when
// the connection fails or the server answers 5xx or 429 (never on 404),
// received to no more than the bytes the caller may still take, and kept
// in the response cache when there is one (which is asked first, and read
// while its entry is fresh; a stale one is asked for again, conditionally
// when it has a validator). Once
// StopTransfers is called every transfer and retry delay ends soon.
#pragma once

#include "ContentSource.h"
#include "HttpTransfer.h"
#include "ResponseCache.h"
#include "WebAddress.h"

#include <atomic>
#include <optional>

namespace tiles {

class HttpSource : public ContentSource {
public:
    // `folder`: an address whose path ends in '/', with the query that
    // goes with every file read.
    HttpSource(WebAddress folder, SourceSettings settings);

    const std::string& Folder() const override { return m_folderText; }
    std::vector<std::uint8_t> ReadReference(const std::string& reference, const std::string& file,
                                            const std::string& what, std::uint64_t maxLength,
                                            gltf::ReadBudget* budget) const override;
    std::unique_ptr<gltf::ReadingBoundary> Boundary() const override;
    void StopTransfers() const override { m_stopped = true; }

private:
    TransferLimits LimitsOf(std::uint64_t maxBytes) const;
    TransferResult TransferWithRetries(const std::string& url, const TransferLimits& limits) const;
    // The server's answer for `url` (kept in the cache), or the `kept` one
    // when the server says it still holds.
    Bytes Fetched(const std::string& url, std::optional<KeptAnswer> kept, const std::string& reference,
                  const std::string& file, const std::string& what, std::uint64_t limit,
                  gltf::ReadBudget* budget) const;
    Bytes Received(const TransferResult& result, const std::string& url, const std::string& reference,
                   const std::string& file, const std::string& what, std::uint64_t limit,
                   gltf::ReadBudget* budget) const;

    WebAddress m_folder;
    std::string m_folderText;
    SourceSettings m_settings;
    std::optional<ResponseCache> m_cache;
    mutable std::atomic<bool> m_stopped{false};
};

} // namespace tiles
