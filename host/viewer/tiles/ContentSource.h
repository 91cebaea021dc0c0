// Where a tileset's bytes come from: its folder on disk, or a web server.
// A source is made for the place a tileset (or a tile) was opened from and
// reads what the tileset's URIs name there: external tilesets, tile
// contents, and the files a tile's glTF names. Nothing outside that place
// is reached (a web source also reads absolute URLs of its own origin).
//
// Sources make no engine calls and are safe to call from several threads
// at once; a ReadBudget passed in is the caller's, used on the calling
// thread only.
#pragma once

#include "TileBytes.h"

#include "gltf/Resources.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace tiles {

class ContentSource : public gltf::BoundaryReader {
public:
    // Where relative references lead from: the folder's path, or the URL of
    // the folder on the server (no '/' at the end).
    virtual const std::string& Folder() const = 0;

    // The bytes of `reference` as stored (gzip not undone): a
    // percent-encoded path relative to Folder(), as a tileset writes it, or
    // an absolute URI. Throws LoadError naming `file` (who asks) and `what`
    // (what for) in one line, of kind NotFound when nothing is there.
    std::vector<std::uint8_t> ReadReference(const std::string& reference, const std::string& file,
                                            const std::string& what, std::uint64_t maxLength,
                                            gltf::ReadBudget* budget) const override = 0;

    // While the returned boundary is in scope on a thread, a tile's glTF
    // read there finds the files it names through this source, anywhere
    // inside Folder().
    virtual std::unique_ptr<gltf::ReadingBoundary> Boundary() const = 0;

    // For an owner that is done with the source while other threads still
    // read through it: reads waiting on the network end soon after, and
    // every read from then on fails at once. A folder's reads are not cut.
    virtual void StopTransfers() const {}
};

// How sources reach a web server.
struct SourceSettings {
    std::string cacheFolder;              // --cache: responses kept on disk; empty: none
    double connectTimeoutSeconds = 10;    // to open a connection
    double transferTimeoutSeconds = 60;   // for one whole transfer
    int attempts = 4;                     // tries of a transfer that failed to connect or got 5xx/429
    double firstRetryDelaySeconds = 0.25; // doubled after each retry
    // What a message about a transfer past its time calls the setting
    // that bounds it (the caller's own option).
    std::string transferTimeoutName = "--http-timeout";
    std::string caFile; // PEM certificate authorities trusted for https besides the system's
};

// True when `location` is an http: or https: URL.
bool IsWebLocation(const std::string& location);

// The file name of a path or a URL (without its query), for layers and messages.
std::string FileNameOf(const std::string& location);

// The source of the folder or URL folder `location` (a tileset file or a
// tile file) lies in, and the reference that reads `location` itself.
struct OpenedSource {
    std::shared_ptr<const ContentSource> source;
    std::string top;
};
OpenedSource OpenContentSource(const std::string& location, const SourceSettings& settings = {});

// A reference's bytes, inflated when gzip-compressed; the read and the
// inflated bytes are charged to `budget` when one is given.
Bytes ReadContent(const ContentSource& source, const std::string& reference, const std::string& file,
                  const std::string& what, gltf::ReadBudget* budget);

} // namespace tiles
