/*
 * Turns the layout's squares and bounds into tileset JSON by recursion from the root, and wraps a
 * single tile's boxes as its content.
 */
#include "CityTileset.h"

#include "BatchedBlocks.h"

namespace examples {

namespace {

TileJson TileOf(const CityLayout& city, const TileAddress& tile)
{
    const Square square = city.SquareOf(tile);
    const double top = city.HeightBound(tile), half = square.size / 2;
    // The box is a centre followed by three half axes; half the height bound serves as both, so it
    // reaches from the ground to top.
    TileJson json = {{"boundingVolume",
                      {{"box", {square.CentreX(), square.CentreY(), top / 2, half, 0, 0, 0, half, 0, 0, 0, top / 2}}}},
                     {"geometricError", city.GeometricError(tile)},
                     {"content", {{"uri", CityTilePath(tile)}}}};
    if (tile.level + 1 < city.Levels()) {
        TileJson children = TileJson::array();
        // The low bit of k picks east and the high bit north: k = 3 gives x * 2 + 1, y * 2 + 1.
        for (int k = 0; k < 4; ++k)
            children.push_back(TileOf(city, {tile.level + 1, tile.x * 2 + k % 2, tile.y * 2 + k / 2}));
        json["children"] = std::move(children);
    }
    return json;
}

} // namespace

std::string CityTilePath(const TileAddress& tile)
{
    return "tiles/" + std::to_string(tile.level) + "/" + std::to_string(tile.x) + "/" + std::to_string(tile.y) +
           ".b3dm";
}

std::string CityTilesetJson(const CityLayout& city)
{
    TileJson root = TileOf(city, {0, 0, 0});
    // Set on the root alone, as descendants inherit it.
    root["refine"] = "REPLACE";
    const TileJson tileset = {{"asset", {{"version", "1.0"}}},
                              {"geometricError", 2 * (city.Side() / kBoxesPerTileSide + city.HeightBound({0, 0, 0}))},
                              {"root", std::move(root)}};
    return tileset.dump();
}

Bytes CityTileB3dm(const CityLayout& city, const TileAddress& tile)
{
    const Square square = city.SquareOf(tile);
    // Blocks measures from the tile's centre, so the same centre must be handed over here.
    return BlocksB3dm(city.Blocks(tile), {float(square.CentreX()), float(square.CentreY()), 0});
}

} // namespace examples
