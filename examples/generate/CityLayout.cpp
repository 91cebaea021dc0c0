/*
 * Computes where each box of a tile stands, how large it is and what colour it has, from nothing
 * but the options. The constructor places a few downtowns; Skyline sums their bell curves into a
 * height limit for any point, and buildings and coarse blocks take their heights as shares of it.
 * All variation comes from Unit, a hash of the seed and a box's city-wide place, so tiles can be
 * made in any order and no generator state is carried between them. SquareOf, HeightBound and
 * GeometricError give the bounds that the tileset publishes for the same boxes.
 */
#include "CityLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace examples {

namespace {

constexpr int kDowntowns = 4;
// Every building rises at least this share of the skyline about it; a
// parent's block stands at the mean share.
constexpr double kLowestShare = 0.35, kMeanShare = (1 + kLowestShare) / 2;
// Far from the downtowns the skyline sinks towards 6 m, so the lowest buildings are about 0.35 * 6
// = 2.1 m high.
constexpr double kSuburbHeight = 6, kSlabHeight = 0.1;

const std::array<float, 3> kFacades[] = {{0.70f, 0.70f, 0.68f}, {0.72f, 0.38f, 0.28f}, {0.82f, 0.72f, 0.52f},
                                         {0.40f, 0.55f, 0.72f}, {0.35f, 0.36f, 0.40f}, {0.88f, 0.88f, 0.86f}};
constexpr std::array<float, 3> kAsphalt = {0.30f, 0.31f, 0.33f};

// The SplitMix64 step. Every operation in it can be undone, so different inputs give different
// outputs; changing a constant or a shift changes the whole city.
std::uint64_t Mix(std::uint64_t v)
{
    v += 0x9e3779b97f4a7c15ull;
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
    return v ^ (v >> 31);
}

double Gaussian(double distance, double radius)
{
    return std::exp(-(distance * distance) / (radius * radius));
}

// From a point to the nearest point of a square; 0 inside.
double DistanceToSquare(double x, double y, const Square& s)
{
    // At most one of the outer terms is positive: with minX 0, size 10 and x 13 they are -13 and
    // 3, so dx is 3.
    const double dx = std::max({s.minX - x, 0.0, x - (s.minX + s.size)});
    const double dy = std::max({s.minY - y, 0.0, y - (s.minY + s.size)});
    return std::hypot(dx, dy);
}

std::array<float, 3> Facade(double pick, double shade)
{
    const size_t count = sizeof(kFacades) / sizeof(kFacades[0]);
    // The min keeps the index in range should pick reach 1; below that, 0.5 picks entry 3 of the
    // 6.
    const std::array<float, 3>& base = kFacades[std::min(count - 1, static_cast<size_t>(pick * double(count)))];
    const float k = static_cast<float>(0.9 + 0.2 * shade);
    return {std::min(1.0f, base[0] * k), std::min(1.0f, base[1] * k), std::min(1.0f, base[2] * k)};
}

} // namespace

// Level -1 keeps the downtowns' random numbers apart from those of the tiles, whose levels start
// at 0. Centres fall within 0.35 of the side from the origin on each axis, peaks between 80 and
// 220 m, radii between 0.08 and 0.2 of the side.
CityLayout::CityLayout(const CityOptions& options) : m_options(options)
{
    const double side = Side();
    for (int c = 0; c < kDowntowns; ++c) {
        const auto unit = [&](int which) { return Unit(-1, c, 0, which); };
        m_centres.push_back({(unit(0) - 0.5) * 0.7 * side, (unit(1) - 0.5) * 0.7 * side, 80 + 140 * unit(2),
                             (0.08 + 0.12 * unit(3)) * side});
    }
}

double CityLayout::Side() const
{
    // Eight levels give 128 * 16 * 12 = 24576 m. There must be at least one level, or the shift
    // count would be negative.
    return double(TilesPerSide(m_options.levels - 1)) * kBoxesPerTileSide * kBuildingPitch;
}

size_t CityLayout::TileCount() const
{
    size_t count = 0;
    for (int level = 0; level < m_options.levels; ++level)
        count += size_t(1) << (2 * level);
    return count;
}

Square CityLayout::SquareOf(const TileAddress& tile) const
{
    const double size = Side() / TilesPerSide(tile.level);
    return {-Side() / 2 + tile.x * size, -Side() / 2 + tile.y * size, size};
}

double CityLayout::GeometricError(const TileAddress& tile) const
{
    if (tile.level >= m_options.levels - 1)
        return 0;
    const double pitch = Side() / TilesPerSide(tile.level) / kBoxesPerTileSide;
    // A block stands at 0.675 of the skyline while buildings range from 0.35 to 1, so either way
    // the height is off by at most 0.325 of it.
    return pitch + (1 - kMeanShare) * HeightBound(tile);
}

double CityLayout::Skyline(double x, double y) const
{
    double height = kSuburbHeight;
    for (const Centre& c : m_centres)
        height += c.peak * Gaussian(std::hypot(x - c.x, y - c.y), c.radius);
    return height;
}

// Skyline's sum again, but with each centre's distance to the square, which no point inside can
// undercut. As the curve falls with distance, the result is at least the skyline anywhere in the
// tile, and in its children, whose squares lie inside. A change to Skyline has to be matched here.
double CityLayout::HeightBound(const TileAddress& tile) const
{
    const Square square = SquareOf(tile);
    double height = kSuburbHeight;
    for (const Centre& c : m_centres)
        height += c.peak * Gaussian(DistanceToSquare(c.x, c.y, square), c.radius);
    return std::max(height, kSlabHeight);
}

double CityLayout::Unit(int level, long column, long row, int which) const
{
    // Mixing after each value makes their order count, so column 1, row 2 differs from column 2,
    // row 1.
    std::uint64_t h = Mix(m_options.seed);
    h = Mix(h ^ static_cast<std::uint64_t>(level + 1));
    h = Mix(h ^ static_cast<std::uint64_t>(column));
    h = Mix(h ^ static_cast<std::uint64_t>(row));
    h = Mix(h ^ static_cast<std::uint64_t>(which));
    // The top 53 bits, which a double holds exactly, scaled to at least 0 and below 1.
    return double(h >> 11) * 0x1.0p-53;
}

Block CityLayout::Building(long column, long row, const Square& tile) const
{
    const int leaf = m_options.levels - 1;
    const double x = -Side() / 2 + (double(column) + 0.5) * kBuildingPitch;
    const double y = -Side() / 2 + (double(row) + 0.5) * kBuildingPitch;
    const auto unit = [&](int which) { return Unit(leaf, column, row, which); };
    const double height = Skyline(x, y) * (kLowestShare + (1 - kLowestShare) * unit(2));
    // North becomes -z in the Y-up model, hence the swapped subtraction. Footprints are 5.4 to 7.8
    // m wide, which leaves at least 4.2 m between neighbours. Each property needs its own number
    // for unit, or two would vary together.
    return {float(x - tile.CentreX()), float(tile.CentreY() - y), float(kBuildingPitch * (0.45 + 0.2 * unit(0))),
            float(kBuildingPitch * (0.45 + 0.2 * unit(1))), float(height), Facade(unit(3), unit(4)),
            "building " + std::to_string(column) + "-" + std::to_string(row)};
}

Block CityLayout::CoarseBlock(int level, long column, long row, const Square& tile) const
{
    // With 8 levels, a level 6 block has a pitch of 24 m and is 19.2 m wide, in place of two by
    // two buildings.
    const double pitch = tile.size / kBoxesPerTileSide;
    const double x = -Side() / 2 + (double(column) + 0.5) * pitch;
    const double y = -Side() / 2 + (double(row) + 0.5) * pitch;
    const auto unit = [&](int which) { return Unit(level, column, row, which); };
    return {float(x - tile.CentreX()), float(tile.CentreY() - y), float(0.8 * pitch), float(0.8 * pitch),
            float(Skyline(x, y) * kMeanShare), Facade(unit(0), unit(1)),
            "block " + std::to_string(level) + ":" + std::to_string(column) + "-" + std::to_string(row)};
}

std::vector<Block> CityLayout::Blocks(const TileAddress& tile) const
{
    const Square square = SquareOf(tile);
    std::vector<Block> blocks;
    blocks.reserve(1 + kBoxesPerTileSide * kBoxesPerTileSide);
    // Being first, the slab takes batch id 0, and the box at r, c takes 1 + 16 * r + c.
    blocks.push_back({0, 0, float(square.size), float(square.size), float(kSlabHeight), kAsphalt, "ground"});
    const bool leaf = tile.level == m_options.levels - 1;
    for (int r = 0; r < kBoxesPerTileSide; ++r) {
        for (int c = 0; c < kBoxesPerTileSide; ++c) {
            // City-wide numbers: tile x 3 with c 5 is column 53.
            const long column = long(tile.x) * kBoxesPerTileSide + c, row = long(tile.y) * kBoxesPerTileSide + r;
            blocks.push_back(leaf ? Building(column, row, square) : CoarseBlock(tile.level, column, row, square));
        }
    }
    return blocks;
}

} // namespace examples
