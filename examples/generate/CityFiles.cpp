/*
 * Maps relative paths to generated file contents, and lists the paths there are. Read compares the
 * two fixed names first and then tries to parse a tile address, generating that tile on the spot.
 * Paths spells tile paths through CityTilePath, which ParseTilePath takes apart again, so a change
 * to the format has to be made in both. WriteCityFolder simply runs every listed path through
 * Read.
 */
#include "CityFiles.h"

#include "CityFlight.h"
#include "CityTileset.h"
#include "Document.h"

#include <sstream>

namespace examples {

namespace {

// A number as the tile paths write it: decimal, no sign, no leading zero.
bool ParseIndex(const std::string& text, long limit, int& value)
{
    // Nine digits at most keep v below 2^31, so it fits even a 32-bit long; "0" passes but "01"
    // does not.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
        return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v >= limit)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseTilePath(const std::string& path, int levels, TileAddress& tile)
{
    const std::string prefix = "tiles/", suffix = ".b3dm";
    if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::istringstream parts(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
    std::string level, x, y, rest;
    if (!std::getline(parts, level, '/') || !std::getline(parts, x, '/') || !std::getline(parts, y, '/') ||
        std::getline(parts, rest))
        return false;
    // The level has to be checked first, because the number of tiles along a side is shifted from
    // it: level 3 has 8, so an x of 8 is refused there.
    if (!ParseIndex(level, levels, tile.level))
        return false;
    const long side = CityLayout::TilesPerSide(tile.level);
    return ParseIndex(x, side, tile.x) && ParseIndex(y, side, tile.y);
}

} // namespace

CityFiles::CityFiles(const CityOptions& options) : m_city(options) {}

bool CityFiles::Read(const std::string& path, Bytes& out) const
{
    TileAddress tile;
    if (path == "tileset.json") {
        // A const call writes the member here, so calls on one object must not overlap.
        if (m_tileset.empty())
            m_tileset = CityTilesetJson(m_city);
        out.assign(m_tileset.begin(), m_tileset.end());
    } else if (path == "flight.json") {
        const std::string flight = CityFlightJson(m_city);
        out.assign(flight.begin(), flight.end());
    } else if (ParseTilePath(path, m_city.Levels(), tile)) {
        out = CityTileB3dm(m_city, tile);
    } else {
        return false;
    }
    return true;
}

std::vector<std::string> CityFiles::Paths() const
{
    // With 3 levels this gives 2 + 1 + 4 + 16 = 23 paths.
    std::vector<std::string> paths = {"tileset.json", "flight.json"};
    for (int level = 0; level < m_city.Levels(); ++level)
        for (int y = 0; y < CityLayout::TilesPerSide(level); ++y)
            for (int x = 0; x < CityLayout::TilesPerSide(level); ++x)
                paths.push_back(CityTilePath({level, x, y}));
    return paths;
}

void WriteCityFolder(const std::filesystem::path& folder, const CityOptions& options)
{
    const CityFiles files(options);
    Bytes bytes;
    for (const std::string& path : files.Paths()) {
        files.Read(path, bytes);
        const std::filesystem::path target = folder / path;
        // Opening a file for writing creates no folders, so they must exist before WriteFile,
        // which throws on failure.
        std::filesystem::create_directories(target.parent_path());
        WriteFile(target.string(), bytes);
    }
}

} // namespace examples
