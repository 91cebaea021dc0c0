// How long a web server's answer may be read from the response cache, by
// its headers: Cache-Control no-store (not kept), no-cache (kept, asked
// again every time), max-age (less the answer's Age), else Expires
// (measured against the answer's Date, so that a client's clock that is
// off does not matter; a date that cannot be read is in the past). An
// answer that says none of these is kept until the cache is removed. The
// answer's ETag and Last-Modified let a stale entry be asked for again
// conditionally, and read on when the server answers 304 Not Modified.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiles {

struct Freshness {
    bool keep = true;                        // false: no-store
    std::optional<std::int64_t> freshUntil;  // seconds since 1970; none: always fresh
    std::string etag;                        // empty: none
    std::string lastModified;                // empty: none
};

// `headers` by lower-case name; `now` in seconds since 1970.
Freshness FreshnessOf(const std::map<std::string, std::string>& headers, std::int64_t now);

bool IsFresh(const Freshness& freshness, std::int64_t now);

// The request headers that ask whether a stale entry still holds
// (If-None-Match, If-Modified-Since); none when it has no validator.
std::vector<std::string> RevalidationHeaders(const Freshness& kept);

// A 304's freshness: its own, with the kept validators where it sends none.
Freshness Renewed(const Freshness& kept, Freshness answered);

// Seconds since 1970 now.
std::int64_t SecondsNow();

} // namespace tiles
