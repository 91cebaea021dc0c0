// `--cache DIR`: answers of a web server kept on disk, one file per URL,
// so that a later run reads them without asking the server again. A file
// holds the URL it answers and the body; it is written under a temporary
// name and renamed into place, so that a reader on another thread or in
// another run never sees half of one.
#pragma once

#include "TileBytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tiles {

class ResponseCache {
public:
    // Makes `folder` when it is not there; throws LoadError when it cannot.
    explicit ResponseCache(std::string folder);

    // The body kept for `url`, when there is one of at most `maxBytes`.
    std::optional<Bytes> Find(const std::string& url, std::uint64_t maxBytes) const;
    // Keeps `body` for `url`; a cache that cannot be written is not an error.
    void Store(const std::string& url, const Bytes& body) const;

private:
    std::string PathOf(const std::string& url) const;

    std::string m_folder;
};

} // namespace tiles
