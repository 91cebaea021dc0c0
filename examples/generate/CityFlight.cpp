#include "CityFlight.h"

#include "TileFiles.h"

#include <algorithm>
#include <cmath>

namespace examples {

namespace {

struct Key {
    double time;
    std::array<double, 3> position, target;
};

// The street line (between two rows of buildings) nearest to `at`.
double StreetLineNear(double at)
{
    return kBuildingPitch * std::round(at / kBuildingPitch);
}

std::array<double, 3> Centimetres(const std::array<double, 3>& p)
{
    return {std::round(p[0] * 100) / 100, std::round(p[1] * 100) / 100, std::round(p[2] * 100) / 100};
}

} // namespace

std::string CityFlightJson(const CityLayout& city)
{
    const double side = city.Side();
    const double aloft = city.HeightBound({0, 0, 0}) + kRoofClearance;
    const auto above = [&](double share) { return std::max(share * side, aloft); };
    // The street it comes down into runs north through a crossing near the centre.
    const double street = StreetLineNear(0.05 * side), crossing = 0, ahead = 300;
    const std::vector<Key> keys = {
        {0, {-0.6 * side, -0.6 * side, above(0.5)}, {0, 0, 0}},
        // Down over the corner to just above the roofs, and low across the city.
        {15, {-0.45 * side, -0.45 * side, aloft}, {street, -0.15 * side, 0}},
        // Above the street, so that the way down stays between its two rows of buildings.
        {45, {street, crossing - 0.15 * side, aloft}, {street, crossing + ahead, 0}},
        {60, {street, crossing, kEyeHeight}, {street, crossing + ahead, kEyeHeight}},
        {70, {street, crossing + 3 * kBuildingPitch, kEyeHeight},
         {street, crossing + 3 * kBuildingPitch + ahead, kEyeHeight}},
    };
    TileJson json = {{"keys", TileJson::array()}};
    for (const Key& k : keys)
        json["keys"].push_back({{"time", k.time}, {"position", Centimetres(k.position)}, {"target", Centimetres(k.target)}});
    return json.dump();
}

} // namespace examples
