// A city of box buildings laid out for a quadtree of tiles: every tile, at
// every level, holds the same number of boxes over its square, so a parent's
// boxes each stand for four of its children's (blocks as high as the
// buildings there are on the mean) and the leaves hold the buildings
// themselves. Everything follows from the seed: the same city, box for box,
// on every run and in every process that asks for a tile.
#pragma once

#include "BatchedBlocks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace examples {

struct CityOptions {
    int levels = 8;         // of the quadtree: 1 is a single tile
    std::uint32_t seed = 1;
};

constexpr int kCityMinLevels = 1, kCityMaxLevels = 9;
// Boxes along a side of every tile.
constexpr int kBoxesPerTileSide = 16;
// The distance between neighbouring buildings' centres; their footprints
// leave streets at least a third of it wide, on the lines between them.
constexpr double kBuildingPitch = 12;

struct TileAddress {
    int level = 0; // 0: the root
    int x = 0, y = 0;
};

// A tile's ground square (Z up: X east, Y north), the city's centre at the origin.
struct Square {
    double minX = 0, minY = 0, size = 0;
    double CentreX() const { return minX + size / 2; }
    double CentreY() const { return minY + size / 2; }
};

class CityLayout {
public:
    explicit CityLayout(const CityOptions& options);

    int Levels() const { return m_options.levels; }
    double Side() const; // metres
    size_t TileCount() const;
    static int TilesPerSide(int level) { return 1 << level; }

    Square SquareOf(const TileAddress& tile) const;
    // Metres by which a tile's boxes may stray from the buildings they stand
    // for: a block's reach over the boxes it replaces (the distance between
    // its boxes) and its height against theirs (up to the spread of the
    // buildings' heights under the tile's skyline); 0 for leaves.
    double GeometricError(const TileAddress& tile) const;
    // No box of the tile, nor of any tile below it, reaches higher.
    double HeightBound(const TileAddress& tile) const;
    // The tile's boxes on the glTF ground plane (Y up), about the tile's
    // centre: a ground slab first, then the buildings or blocks.
    std::vector<Block> Blocks(const TileAddress& tile) const;

    // The height the buildings about (x, y) rise to at most.
    double Skyline(double x, double y) const;

private:
    struct Centre {
        double x, y, peak, radius;
    };

    Block Building(long column, long row, const Square& tile) const;
    Block CoarseBlock(int level, long column, long row, const Square& tile) const;
    double Unit(int level, long column, long row, int which) const;

    CityOptions m_options;
    std::vector<Centre> m_centres;
};

} // namespace examples
