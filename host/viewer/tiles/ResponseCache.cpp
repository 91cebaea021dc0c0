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

constexpr const char* kMagic = "vexa-response 1\n";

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
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::string HeaderOf(const std::string& url)
{
    return std::string(kMagic) + url + "\n";
}

} // namespace

ResponseCache::ResponseCache(std::string folder) : m_folder(std::move(folder))
{
    std::error_code error;
    fs::create_directories(m_folder, error);
    if (!fs::is_directory(m_folder, error))
        throw gltf::LoadError(m_folder, "cannot be made the cache folder (--cache)");
}

std::string ResponseCache::PathOf(const std::string& url) const
{
    return (fs::path(m_folder) / NameOf(url)).string();
}

std::optional<Bytes> ResponseCache::Find(const std::string& url, std::uint64_t maxBytes) const
{
    std::ifstream in(PathOf(url), std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string header = HeaderOf(url);
    std::string seen(header.size(), '\0');
    if (!in.read(&seen[0], static_cast<std::streamsize>(seen.size())) || seen != header)
        return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(PathOf(url), error);
    if (error || size < header.size() || size - header.size() > maxBytes)
        return std::nullopt;
    Bytes body(static_cast<size_t>(size - header.size()));
    if (!body.empty() && !in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size())))
        return std::nullopt;
    return body;
}

void ResponseCache::Store(const std::string& url, const Bytes& body) const
{
    static std::atomic<unsigned> written{0};
    const std::string path = PathOf(url);
    const std::string temporary =
        path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(written.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string header = HeaderOf(url);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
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
