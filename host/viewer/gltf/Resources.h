// Where the bytes behind a URI come from: an embedded data URI or a file in
// the model's own folder. A model never reaches files outside its folder: an
// absolute path, a scheme other than data:, or ".." climbing out of the
// folder is an error, so that opening a model cannot read arbitrary files.
// Only regular files are read (a pipe or a device would hang or never end),
// and only as many bytes as the model declares, within a budget for the
// whole load.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace gltf {

// The most bytes one model may cost in all: bytes read from files and
// pixels decoded from images.
class ReadBudget {
public:
    explicit ReadBudget(std::uint64_t limit) : m_limit(limit), m_left(limit) {}

    // Throws LoadError naming `file` when `bytes` more would pass the limit;
    // `what` says what they are for ("buffer \"b\"", "the file").
    void Take(std::uint64_t bytes, const std::string& file, const std::string& what);
    // The same check for bytes held only for a while: they must fit what is
    // left, but are not taken from it.
    void Require(std::uint64_t bytes, const std::string& file, const std::string& what) const;

    std::uint64_t Limit() const { return m_limit; }
    std::uint64_t Left() const { return m_left; }

private:
    std::uint64_t m_limit;
    std::uint64_t m_left;
};

// A size for messages: "840 bytes", "12 MiB".
std::string DescribeBytes(std::uint64_t bytes);

// Reads the bytes behind a boundary's URIs from elsewhere than the local
// file system (a tileset opened from a web server). Called from any thread.
class BoundaryReader {
public:
    virtual ~BoundaryReader() = default;
    // `reference` is an absolute URI, or a percent-encoded path relative to
    // the boundary's folder, as a file wrote it. At most `maxLength` bytes
    // are read, charged to `budget` when one is given. Throws LoadError
    // naming `file` and `what`, of kind NotFound when there is nothing there.
    virtual std::vector<std::uint8_t> ReadReference(const std::string& reference, const std::string& file,
                                                    const std::string& what, std::uint64_t maxLength,
                                                    ReadBudget* budget) const = 0;
};

// While one is in scope on a thread, the resolvers made there let URIs lead
// anywhere inside `folder`, which holds the model's own folder, instead of
// only inside the model's folder: a tile's glTF names resources in sibling
// folders of its tile, inside the tileset that was opened. Nothing outside
// `folder` is read, through a symbolic link neither. With a `reader`,
// `folder` names a place the reader knows (a URL) and every URI that is not
// a data URI is read through it.
class ReadingBoundary {
public:
    explicit ReadingBoundary(std::string folder, const BoundaryReader* reader = nullptr);
    ~ReadingBoundary();
    ReadingBoundary(const ReadingBoundary&) = delete;
    ReadingBoundary& operator=(const ReadingBoundary&) = delete;

    // The folder of the innermost boundary in scope, or "" when none is.
    static std::string Current();
    // Its reader, or null when it reads files.
    static const BoundaryReader* CurrentReader();

private:
    std::string m_folder;
    const BoundaryReader* m_reader;
    ReadingBoundary* m_outer;
};

struct ResourceBytes {
    std::vector<std::uint8_t> bytes;
    std::string source; // "data URI" or the file's path, for messages
};

class ResourceResolver {
public:
    // `modelFile` names the model in messages; `folder` is where its
    // relative URIs are resolved; files read are charged to `budget` when
    // one is given.
    ResourceResolver(std::string modelFile, std::string folder, ReadBudget* budget = nullptr);

    // `what` says who asks (for example `buffer "b0"`), for messages. At
    // most `maxLength` bytes of a file are read: a buffer needs no more
    // than its byteLength.
    ResourceBytes Fetch(const std::string& uri, const std::string& what, std::uint64_t maxLength = std::numeric_limits<std::uint64_t>::max()) const;

    // A file named by a URI path that is already percent-decoded, under
    // the same rules.
    ResourceBytes FetchDecodedFile(const std::string& path, const std::string& what) const;

private:
    ResourceBytes FetchDataUri(const std::string& uri, const std::string& what) const;
    ResourceBytes FetchFile(const std::string& uri, const std::string& what, std::uint64_t maxLength) const;
    // `uri` as the file gave it, for messages.
    ResourceBytes FetchLocalFile(const std::string& decoded, const std::string& uri, const std::string& what,
                                 std::uint64_t maxLength) const;

    // Where a relative URI's path lies: `decoded` made relative to the
    // boundary's folder, normalised; false when it climbs out.
    bool InsideBoundary(const std::string& decoded, std::string& relative) const;

    std::string m_modelFile;
    std::string m_folder;
    ReadBudget* m_budget;
    std::string m_boundary; // the folder nothing is read outside of
    std::string m_base;     // m_folder inside m_boundary ("" when they are one)
    const BoundaryReader* m_reader = nullptr; // reads instead of the file system
};

// The size of a regular file; throws LoadError naming `file` when there is
// none, it is a folder, or it is anything else but a regular file.
std::uint64_t RegularFileSize(const std::string& path, const std::string& file);

// `length` bytes from `offset` of a file; throws LoadError naming `file`
// when it cannot be read or is shorter.
std::vector<std::uint8_t> ReadFileRange(const std::string& path, const std::string& file, std::uint64_t offset,
                                        std::uint64_t length);

// The whole content of a regular file; throws LoadError naming `file` when
// it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& file);

// True when `uri` begins with a scheme ("http:", "file:", "data:").
bool HasUriScheme(const std::string& uri);

// The '/'-separated `relative` path with "." removed and ".." applied;
// false when ".." climbs above where it starts, or nothing is left.
bool NormaliseInside(const std::string& relative, std::string& normalised);

// Percent-decoded URI path; throws LoadError on a broken escape.
std::string DecodePercent(const std::string& uri, const std::string& file, const std::string& what);

} // namespace gltf
