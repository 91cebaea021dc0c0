/*
 * Splits the location a tileset or tile is opened from into a source for its folder and a
 * reference that reads the file itself, then reads content through such a source. IsWebLocation
 * decides between an HttpSource and a FolderSource. ReadContent works the same with either: it
 * fetches the stored bytes and undoes gzip, charging the caller's budget for both.
 */
#include "ContentSource.h"

#include "FolderSource.h"
#include "Gzip.h"
#include "HttpSource.h"
#include "WebAddress.h"

#include "gltf/LoadError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tiles {

namespace {

std::string FolderOf(const std::string& path)
{
    // A bare "tileset.json" has no parent path, so the current folder stands in for it.
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

OpenedSource OpenWebSource(const std::string& location, const SourceSettings& settings)
{
    const std::optional<WebAddress> address = ParseWebAddress(location);
    if (!address)
        throw gltf::LoadError(location, "is not a URL that can be read");
    const size_t slash = address->path.rfind('/');
    OpenedSource opened;
    // For the path "/a/b/tileset.json" with the query "?k=1", top is "tileset.json?k=1" and the
    // folder's path is "/a/b/". A path ending in a slash leaves top empty or starting with '?',
    // which the next check refuses.
    opened.top = address->path.substr(slash + 1) + address->query;
    if (opened.top.empty() || opened.top[0] == '?')
        throw gltf::LoadError(location, "names a folder, not a tileset or a tile");
    // The folder keeps the tileset's query, which goes with every file read there.
    WebAddress folder = *address;
    folder.path = address->path.substr(0, slash + 1);
    opened.source = std::make_shared<HttpSource>(std::move(folder), settings);
    return opened;
}

} // namespace

bool IsWebLocation(const std::string& location)
{
    // Without a colon the whole string is taken as the scheme, and the comparison below then
    // starts at its end and fails. Lower-casing keeps the length, so scheme.size() still indexes
    // the original.
    std::string scheme = location.substr(0, location.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return (scheme == "http" || scheme == "https") && location.compare(scheme.size(), 3, "://") == 0;
}

std::string FileNameOf(const std::string& location)
{
    // Only a URL is cut at '?' or '#', since both can be part of a file name on disk.
    const std::string path = IsWebLocation(location) ? location.substr(0, location.find_first_of("?#")) : location;
    return std::filesystem::path(path).filename().string();
}

OpenedSource OpenContentSource(const std::string& location, const SourceSettings& settings)
{
    if (IsWebLocation(location))
        return OpenWebSource(location, settings);
    OpenedSource opened;
    opened.source = std::make_shared<FolderSource>(FolderOf(location));
    opened.top = std::filesystem::path(location).filename().string();
    return opened;
}

Bytes ReadContent(const ContentSource& source, const std::string& reference, const std::string& file,
                  const std::string& what, gltf::ReadBudget* budget)
{
    Bytes bytes = source.ReadReference(reference, file, what, std::numeric_limits<std::uint64_t>::max(), budget);
    return InflateIfGzip(std::move(bytes), reference, kMaxInflatedBytes, budget);
}

} // namespace tiles
