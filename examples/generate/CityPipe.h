// The city's files handed to its server over a pipe: one path a line in,
// for each "LENGTH\n" and the file's bytes out, or "missing\n" for a path
// the city has no file at. Ends at the end of its input.
#pragma once

#include "CityLayout.h"

#include <iosfwd>

namespace examples {

void ServeCityFiles(const CityOptions& options, std::istream& in, std::ostream& out);

} // namespace examples
