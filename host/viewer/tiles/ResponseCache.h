// `--cache DIR`: answers of a web server kept on disk, one file per URL,
// so that a later run reads them without asking the server again while
// they are fresh (Freshness.h). A file holds the URL it answers, until
// when it is fresh and its validators, and the body; it is written under a
// temporary name and renamed into place, so that a reader on another
// thread or in another run never sees half of one.
#pragma once

#include "Freshness.h"
#include "TileBytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tiles {

struct KeptAnswer {
    Bytes body;
    Freshness freshness;
};

class ResponseCache {
public:
    // Makes `folder` when it is not there; throws LoadError when it cannot.
    explicit ResponseCache(std::string folder);

    // What is kept for `url`, fresh or not, when its body is at most `maxBytes`.
    std::optional<KeptAnswer> Find(const std::string& url, std::uint64_t maxBytes) const;
    // Keeps `body` for `url` while `freshness` says it may be kept (and
    // forgets what was kept when not); a cache that cannot be written is
    // not an error.
    void Store(const std::string& url, const Bytes& body, const Freshness& freshness) const;

private:
    std::string PathOf(const std::string& url) const;

    std::string m_folder;
};

} // namespace tiles
