// The files of the generated city by their paths inside its folder:
// tileset.json, flight.json and tiles/LEVEL/X/Y.b3dm. Written to a folder
// for small cities, or asked for one at a time by the city's server, from
// the same function, so that both forms hold the same bytes.
#pragma once

#include "CityLayout.h"
#include "TileFiles.h"

#include <filesystem>
#include <string>
#include <vector>

namespace examples {

class CityFiles {
public:
    explicit CityFiles(const CityOptions& options);

    // False when the city has no file at `path` (only the paths Paths()
    // lists, spelt as it spells them).
    bool Read(const std::string& path, Bytes& out) const;
    std::vector<std::string> Paths() const;

private:
    CityLayout m_city;
    mutable std::string m_tileset; // made on the first request
};

void WriteCityFolder(const std::filesystem::path& folder, const CityOptions& options);

} // namespace examples
