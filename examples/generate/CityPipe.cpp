/*
 * Answers requests in turn from a single CityFiles, so the tileset is built at most once in a run.
 */
#include "CityPipe.h"

#include "CityFiles.h"

#include <istream>
#include <ostream>
#include <string>

namespace examples {

void ServeCityFiles(const CityOptions& options, std::istream& in, std::ostream& out)
{
    const CityFiles files(options);
    Bytes bytes;
    std::string path;
    while (std::getline(in, path)) {
        if (files.Read(path, bytes)) {
            out << bytes.size() << '\n';
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        } else {
            out << "missing\n";
        }
        // Otherwise an answer could stay buffered while the other side waits for it.
        out.flush();
    }
}

} // namespace examples
