// A camera flight over the city: it takes off high above a corner, glides
// over the rooftops, comes down into a street and walks a block along it
// before it stops. Keys of time, position and target in the tileset's
// coordinates (Z up, metres), the camera between them linear in time.
#pragma once

#include "CityLayout.h"

#include <string>

namespace examples {

// The camera's height at street level, and the least height above every
// roof at which it passes over the city.
constexpr double kEyeHeight = 1.8, kRoofClearance = 30;

std::string CityFlightJson(const CityLayout& city);

} // namespace examples
