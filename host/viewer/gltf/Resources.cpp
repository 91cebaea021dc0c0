/*
 * Turns a URI written in a model into bytes, decoding it in place when it is a data URI and
 * otherwise reading a file or asking a BoundaryReader. A ResourceResolver fixes its boundary, base
 * path and reader when it is built, from the innermost ReadingBoundary on that thread, so the
 * boundary object must be in scope then and not at the later fetches. Local paths pass a textual
 * check for "..", then one that follows links, and the budget is charged before memory for the
 * bytes is allocated. Failures are thrown as LoadError, worded with the caller's `what`.
 */
#include "Resources.h"

#include "Base64.h"
#include "LoadError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace gltf {

namespace fs = std::filesystem;

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// A URI scheme is letters, digits, '+', '-', '.' before the first ':', and
// must come before any '/'.
bool HasUriScheme(const std::string& uri)
{
    const size_t colon = uri.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    // A colon after the first slash belongs to a path: "a/b:c" has its slash at 1 and its colon at
    // 3, so it has no scheme.
    const size_t slash = uri.find('/');
    if (slash != std::string::npos && slash < colon)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        // isalnum is undefined for negative values, which a plain char may hold for bytes above
        // 127.
        const unsigned char c = static_cast<unsigned char>(uri[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// Works on text alone, keeping a stack of parts that ".." pops. "a/./b/../c" becomes "a/c", while
// "../a" fails at once, even though later parts might lead back in. Links are not looked at here;
// ResolvesInside does that for local files.
bool NormaliseInside(const std::string& relative, std::string& normalised)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // `<=` lets the empty part after a trailing slash, or of an empty path, go round once; `start`
    // then becomes size + 1 and ends the loop.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    normalised.clear();
    for (const std::string& part : parts)
        normalised += (normalised.empty() ? "" : "/") + part;
    return !normalised.empty();
}

namespace {

// True when `path` (after following links) lies inside `folder`.
bool ResolvesInside(const fs::path& folder, const fs::path& path)
{
    // Both sides are made canonical, so a folder that is itself reached through a link still
    // matches its own files. A path that cannot be resolved counts as outside.
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return false;
    auto b = base.begin();
    auto t = target.begin();
    // Compares whole path components, not characters, so "/set2/x" is not taken to lie inside
    // "/set".
    for (; b != base.end(); ++b, ++t)
        if (t == target.end() || *b != *t)
            return false;
    return true;
}

// Innermost boundary of this thread, the head of a list linked through m_outer. Being
// thread_local, a boundary opened on one thread has no effect on resolvers built on another.
thread_local ReadingBoundary* t_boundary = nullptr;

// A decoded path as a URI path again: what decoding made of '%', '?' and
// '#' would otherwise be read as an escape, a query or a fragment.
std::string EncodeDecodedPath(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == '%') out += "%25";
        else if (c == '?') out += "%3F";
        else if (c == '#') out += "%23";
        else out += c;
    }
    return out;
}

// `folder` inside `boundary`, as a relative path ("" when they are the same
// folder); nullopt when it does not lie inside.
std::optional<std::string> FolderInside(const std::string& folder, const std::string& boundary)
{
    // Purely lexical: "set/tiles/a" against "set" gives "tiles/a", and "other" against "set" gives
    // "../other", which is refused. The result is empty when no relative path can be formed, such
    // as between an absolute and a relative one.
    const fs::path relative = fs::path(folder).lexically_normal().lexically_relative(fs::path(boundary).lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return relative == "." ? std::string() : relative.generic_string();
}

} // namespace

ReadingBoundary::ReadingBoundary(std::string folder, const BoundaryReader* reader)
    : m_folder(std::move(folder)), m_reader(reader), m_outer(t_boundary)
{
    t_boundary = this;
}

ReadingBoundary::~ReadingBoundary()
{
    // Puts back the boundary that was current at construction, so boundaries on a thread must end
    // in the reverse order of their making, as scoped locals do.
    t_boundary = m_outer;
}

std::string ReadingBoundary::Current()
{
    return t_boundary ? t_boundary->m_folder : std::string();
}

const BoundaryReader* ReadingBoundary::CurrentReader()
{
    return t_boundary ? t_boundary->m_reader : nullptr;
}

void ReadBudget::Take(std::uint64_t bytes, const std::string& file, const std::string& what)
{
    // Require throws before the subtraction, so m_left cannot wrap below zero and a refused
    // request leaves the budget as it was.
    Require(bytes, file, what);
    m_left -= bytes;
}

void ReadBudget::Require(std::uint64_t bytes, const std::string& file, const std::string& what) const
{
    if (bytes > m_left)
        throw LoadError(file, what + " needs " + DescribeBytes(bytes) + ", beyond the limit of " +
                                  DescribeBytes(m_limit) + " for the whole model (--max-bytes)",
                        LoadErrorKind::LimitReached);
}

std::string DescribeBytes(std::uint64_t bytes)
{
    // Sizes under 16 MiB are printed exactly; larger ones are rounded down to whole MiB, so
    // 20000000 bytes reads "19 MiB".
    constexpr std::uint64_t kMiB = 1u << 20;
    if (bytes < 16 * kMiB)
        return std::to_string(bytes) + " bytes";
    return std::to_string(bytes / kMiB) + " MiB";
}

std::uint64_t RegularFileSize(const std::string& path, const std::string& file)
{
    // The type is asked before anything is opened, because opening a named pipe could block.
    // fs::status follows links, so a link to a regular file passes.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    switch (status.type()) {
    case fs::file_type::regular: break;
    case fs::file_type::not_found: throw LoadError(file, "no such file", LoadErrorKind::NotFound);
    case fs::file_type::directory: throw LoadError(file, "is a folder, not a file");
    case fs::file_type::fifo: throw LoadError(file, "is a named pipe, not a regular file");
    case fs::file_type::socket: throw LoadError(file, "is a socket, not a regular file");
    case fs::file_type::block:
    case fs::file_type::character: throw LoadError(file, "is a device, not a regular file");
    default: throw LoadError(file, error ? "cannot be read: " + error.message() : "is not a regular file");
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        throw LoadError(file, "cannot be read: " + error.message());
    return size;
}

std::vector<std::uint8_t> ReadFileRange(const std::string& path, const std::string& file, std::uint64_t offset,
                                        std::uint64_t length)
{
    const std::uint64_t size = RegularFileSize(path, file);
    // Comparing with size - offset avoids the overflow offset + length could have, and testing
    // offset first keeps that subtraction from wrapping. With size 100 and offset 90, a length of
    // 20 exceeds the 10 left and throws.
    if (offset > size || length > size - offset)
        throw LoadError(file, "is " + std::to_string(size) + " bytes, too short for " + std::to_string(length) +
                                  " bytes from byte " + std::to_string(offset));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw LoadError(file, "cannot open the file");
    std::vector<std::uint8_t> bytes(static_cast<size_t>(length));
    in.seekg(static_cast<std::streamoff>(offset));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
        throw LoadError(file, "cannot read the file");
    return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& file)
{
    // The size is taken again inside ReadFileRange, so a file that shrinks between the two calls
    // gives an error there instead of a short result.
    return ReadFileRange(path, file, 0, RegularFileSize(path, file));
}

std::string DecodePercent(const std::string& uri, const std::string& file, const std::string& what)
{
    std::string out;
    out.reserve(uri.size());
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            out += uri[i];
            continue;
        }
        // Both digits must lie within the string: "%41" gives 4 and 1, hence 65, 'A', while "a%4"
        // ends too early and throws.
        const int high = i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? HexValue(uri[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw LoadError(file, what + ": broken percent escape in URI " + Quote(uri));
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// m_boundary is copied from m_folder, which works because m_folder is declared, and so
// initialised, before it. `budget` and the boundary's reader are kept as plain pointers and must
// outlive the resolver.
ResourceResolver::ResourceResolver(std::string modelFile, std::string folder, ReadBudget* budget)
    : m_modelFile(std::move(modelFile)), m_folder(std::move(folder)), m_budget(budget), m_boundary(m_folder)
{
    const std::string wider = ReadingBoundary::Current();
    if (wider.empty())
        return;
    const BoundaryReader* reader = ReadingBoundary::CurrentReader();
    // A model folder inside the wider boundary takes over that boundary and its reader. If neither
    // branch applies, the resolver stays confined to the model's own folder and reads local files.
    if (const std::optional<std::string> base = FolderInside(m_folder, wider)) {
        m_boundary = wider;
        m_base = *base;
        m_reader = reader;
    } else if (reader && HasUriScheme(m_folder)) {
        // A tile named by an absolute URL: its reader judges where it leads.
        m_base = m_folder;
        m_reader = reader;
    }
}

bool ResourceResolver::InsideBoundary(const std::string& decoded, std::string& relative) const
{
    // With base "tiles/a", "../b/x.bin" becomes "tiles/b/x.bin", still inside; "../../../x" pops
    // more parts than there are and is refused.
    return NormaliseInside(m_base.empty() ? decoded : m_base + "/" + decoded, relative);
}

ResourceBytes ResourceResolver::Fetch(const std::string& uri, const std::string& what, std::uint64_t maxLength) const
{
    if (uri.empty())
        throw LoadError(m_modelFile, what + " has an empty URI");
    if (uri.compare(0, 5, "data:") == 0)
        return FetchDataUri(uri, what);
    return FetchFile(uri, what, maxLength);
}

ResourceBytes ResourceResolver::FetchDataUri(const std::string& uri, const std::string& what) const
{
    const size_t comma = uri.find(',');
    if (comma == std::string::npos)
        throw LoadError(m_modelFile, what + ": data URI without ','");
    // The header lies between "data:" and the comma. In "data:;base64,AAEC" the comma is at 12, so
    // the header is the 7 characters ";base64" and "AAEC" decodes to the bytes 0, 1, 2. Without
    // that ending the payload is percent-decoded, and the media type is ignored either way.
    const std::string header = uri.substr(5, comma - 5);
    const std::string payload = uri.substr(comma + 1);
    ResourceBytes out;
    out.source = "data URI";
    const bool base64 = header.size() >= 7 && header.compare(header.size() - 7, 7, ";base64") == 0;
    if (base64) {
        auto bytes = DecodeBase64(payload);
        if (!bytes)
            throw LoadError(m_modelFile, what + ": data URI is not valid base64");
        out.bytes = std::move(*bytes);
    } else {
        const std::string text = DecodePercent(payload, m_modelFile, what);
        out.bytes.assign(text.begin(), text.end());
    }
    return out;
}

ResourceBytes ResourceResolver::FetchFile(const std::string& uri, const std::string& what, std::uint64_t maxLength) const
{
    if (m_reader) {
        // The reader gets the URI still percent-encoded and with any ".." left in, joined to the
        // base unless it is absolute.
        const std::string reference = m_base.empty() || HasUriScheme(uri) ? uri : m_base + "/" + uri;
        return {m_reader->ReadReference(reference, m_modelFile, what, maxLength, m_budget), reference};
    }
    return FetchLocalFile(DecodePercent(uri, m_modelFile, what), uri, what, maxLength);
}

ResourceBytes ResourceResolver::FetchDecodedFile(const std::string& path, const std::string& what) const
{
    if (path.empty())
        throw LoadError(m_modelFile, what + " has an empty URI");
    // A reader expects encoded references, so the path is encoded again; the local branch skips
    // FetchFile, which would decode it a second time and turn a file name holding "%20" into one
    // with a space.
    if (m_reader)
        return FetchFile(EncodeDecodedPath(path), what, std::numeric_limits<std::uint64_t>::max());
    return FetchLocalFile(path, path, what, std::numeric_limits<std::uint64_t>::max());
}

ResourceBytes ResourceResolver::FetchLocalFile(const std::string& decoded, const std::string& uri,
                                               const std::string& what, std::uint64_t maxLength) const
{
    // The checks run on the decoded text, so a slash, colon or ".." written as a percent escape is
    // judged like a plain one. Messages quote the URI as the file gave it.
    if (HasUriScheme(decoded))
        throw LoadError(m_modelFile, what + ": URI " + Quote(uri) + " is not a data URI or a relative file path");
    if (decoded[0] == '/' || decoded[0] == '\\')
        throw LoadError(m_modelFile, what + ": URI " + Quote(uri) + " is an absolute path; only files beside the model are read");
    std::string relative;
    if (!InsideBoundary(decoded, relative))
        throw LoadError(m_modelFile, what + ": URI " + Quote(uri) + " leads outside the model's folder");
    const fs::path path = fs::path(m_boundary) / relative;
    std::error_code error;
    if (!fs::exists(path, error))
        throw LoadError(m_modelFile, what + ": missing file " + Quote(uri) + " (" + path.string() + ")",
                        LoadErrorKind::NotFound);
    // The textual check cannot see links, so the path is tested again with links followed, before
    // its size is asked or its content read.
    if (!ResolvesInside(m_boundary, path))
        throw LoadError(m_modelFile, what + ": URI " + Quote(uri) + " leads outside the model's folder");
    ResourceBytes out;
    out.source = path.string();
    std::uint64_t length = 0;
    try {
        // `maxLength` caps the length, so a file longer than the caller needs is read and charged
        // just for that part; a shorter file is returned whole, without an error here.
        length = std::min(RegularFileSize(path.string(), Quote(uri)), maxLength);
    } catch (const LoadError& e) {
        throw LoadError(m_modelFile, what + ": " + e.what() + " (" + path.string() + ")");
    }
    // Charged before ReadFileRange allocates its buffer, so a file beyond the budget fails without
    // taking the memory. The charge is not given back if the read then fails.
    if (m_budget)
        m_budget->Take(length, m_modelFile, what + " (" + Quote(uri) + ")");
    try {
        out.bytes = ReadFileRange(path.string(), path.string(), 0, length);
    } catch (const LoadError&) {
        throw LoadError(m_modelFile, what + ": cannot read " + Quote(uri) + " (" + path.string() + ")");
    }
    return out;
}

} // namespace gltf
