/*
 * Keeps web answers as files in one folder, each named by a hash of its URL. Store writes five
 * header lines and then the raw body to a temporary file and renames it into place; Find opens the
 * same path, checks the header against the URL and takes what follows as the body. The body's
 * length is not written down: it is the file's size less the place where the header ended, so
 * HeaderOf and ReadHeader must agree line for line.
 */
#include "ResponseCache.h"

#include "gltf/LoadError.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace tiles {

namespace fs = std::filesystem;

namespace {

// First line of each kept file; ReadHeader refuses a file that starts otherwise, so changing this
// text turns files kept before into misses.
constexpr const char* kMagic = "vexa-response 2";

// FNV-1a: a stable name for a URL across runs and builds (the file also
// holds the URL, so that two URLs of one name are told apart).
std::string NameOf(const std::string& url)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : url) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[24];
    // Padded with zeros to sixteen digits, so names are equally long and fit the 24 characters
    // with their terminator.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

// The lines before the body: the format, the URL, until when it is fresh
// ("always" or seconds since 1970) and the validators (a header's value
// holds no line break).
std::string HeaderOf(const std::string& url, const Freshness& freshness)
{
    const std::string until = freshness.freshUntil ? std::to_string(*freshness.freshUntil) : "always";
    return std::string(kMagic) + "\n" + url + "\n" + until + "\n" + freshness.etag + "\n" + freshness.lastModified + "\n";
}

// The header's freshness, read from `in`; none when it is not one of `url`.
std::optional<Freshness> ReadHeader(std::istream& in, const std::string& url)
{
    std::string magic, kept, until;
    Freshness freshness;
    // The lines are read in the order HeaderOf writes them. A validator that was not given is an
    // empty line, which getline still reads with success.
    if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, kept) || kept != url ||
        !std::getline(in, until) || !std::getline(in, freshness.etag) || !std::getline(in, freshness.lastModified))
        return std::nullopt;
    if (until != "always") {
        if (until.empty() || until.find_first_not_of("-0123456789") != std::string::npos)
            return std::nullopt;
        freshness.freshUntil = std::stoll(until);
    }
    return freshness;
}

} // namespace

ResponseCache::ResponseCache(std::string folder) : m_folder(std::move(folder))
{
    std::error_code error;
    fs::create_directories(m_folder, error);
    // The folder's presence decides, not the error of making it, so a folder that is already there
    // will do.
    if (!fs::is_directory(m_folder, error))
        throw gltf::LoadError(m_folder, "cannot be made the cache folder (--cache)");
}

std::string ResponseCache::PathOf(const std::string& url) const
{
    return (fs::path(m_folder) / NameOf(url)).string();
}

std::optional<KeptAnswer> ResponseCache::Find(const std::string& url, std::uint64_t maxBytes) const
{
    std::ifstream in(PathOf(url), std::ios::binary);
    std::optional<Freshness> freshness = ReadHeader(in, url);
    if (!freshness)
        return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(PathOf(url), error);
    const std::streamoff start = in.tellg();
    // The start is compared first because the subtraction is unsigned and would wrap. A file of
    // 1100 bytes whose header ends at 100 has a body of 1000, returned when maxBytes is at least
    // 1000; this is settled before memory is taken for it.
    if (error || start < 0 || size < std::uintmax_t(start) || size - std::uintmax_t(start) > maxBytes)
        return std::nullopt;
    KeptAnswer kept{Bytes(static_cast<size_t>(size - std::uintmax_t(start))), std::move(*freshness)};
    if (!kept.body.empty() &&
        !in.read(reinterpret_cast<char*>(kept.body.data()), static_cast<std::streamsize>(kept.body.size())))
        return std::nullopt;
    return kept;
}

void ResponseCache::Store(const std::string& url, const Bytes& body, const Freshness& freshness) const
{
    // Shared by the caches of this process; with the process id it gives each write its own
    // temporary name, so two writers of one URL do not mix their bytes.
    static std::atomic<unsigned> written{0};
    const std::string path = PathOf(url);
    if (!freshness.keep) {
        std::error_code error;
        fs::remove(path, error);
        return;
    }
    const std::string temporary =
        path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(written.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string header = HeaderOf(url, freshness);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        // Flushed before the rename, so that a failed write, such as on a full disk, removes the
        // temporary file and leaves the earlier answer in place.
        if (!out.flush()) {
            out.close();
            std::remove(temporary.c_str());
            return;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error)
        fs::remove(temporary, error);
}

} // namespace tiles
