/*
 * Reads a JSON camera path and checks it key by key, stopping at the first fault. ReadCameraPath
 * parses the whole text first, then turns each list entry into a CameraKey and compares its time
 * with the one before. The helpers share one PathFaults, which throws a ViewerError with the
 * file's name in front, so no partly read path is returned.
 */
#include "CameraPathFile.h"

#include "stages/ExitCodes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace viewer {

namespace {

// A number shown as the file gives it, for the messages.
std::string Shown(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

class PathFaults {
public:
    explicit PathFaults(const std::string& file) : m_file(file) {}

    [[noreturn]] void Fault(const std::string& what) const { throw ViewerError(kExitInput, m_file + ": " + what); }
    [[noreturn]] void KeyFault(size_t key, const std::string& what) const
    {
        Fault("keys[" + std::to_string(key) + "]: " + what);
    }

private:
    std::string m_file;
};

nlohmann::json ParsedFile(const std::string& file, const PathFaults& faults)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // Inserting an empty buffer sets the stream's fail bit, so an empty file is reported here and
    // not as bad JSON.
    if (!in || !(text << in.rdbuf()))
        faults.Fault("the camera path cannot be read");
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // Fault never returns, which is why nothing follows the catch blocks.
        faults.Fault("the camera path is not JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        faults.Fault("the camera path holds a number beyond a double's range");
    }
}

double FiniteNumber(const nlohmann::json& key, const char* name, size_t index, const PathFaults& faults)
{
    const auto member = key.find(name);
    // The order matters: a missing member is the end iterator, which must not be dereferenced.
    // Integers count as numbers and are converted to double.
    if (member == key.end() || !member->is_number() || !std::isfinite(member->get<double>()))
        faults.KeyFault(index, std::string("\"") + name + "\" needs a finite number");
    return member->get<double>();
}

std::array<double, 3> Point(const nlohmann::json& key, const char* name, size_t index, const PathFaults& faults)
{
    const auto member = key.find(name);
    std::array<double, 3> point{};
    bool ok = member != key.end() && member->is_array() && member->size() == 3;
    // A missing member, a wrong type or a wrong length leaves ok false, so the loop does not touch
    // the elements. The first bad element ends it too.
    for (size_t i = 0; ok && i < 3; ++i) {
        ok = (*member)[i].is_number() && std::isfinite((*member)[i].get<double>());
        point[i] = ok ? (*member)[i].get<double>() : 0.0;
    }
    if (!ok)
        faults.KeyFault(index, std::string("\"") + name + "\" needs three finite numbers [X, Y, Z]");
    return point;
}

CameraKey KeyOf(const nlohmann::json& key, size_t index, const PathFaults& faults)
{
    if (!key.is_object())
        faults.KeyFault(index, "is not an object with \"time\", \"position\" and \"target\"");
    CameraKey read;
    read.time = FiniteNumber(key, "time", index, faults);
    read.position = Point(key, "position", index, faults);
    read.target = Point(key, "target", index, faults);
    // Without a distance between the two points there is no direction to look in. The comparison
    // is exact.
    if (read.position == read.target)
        faults.KeyFault(index, "the camera stands at its target");
    return read;
}

} // namespace

CameraPath ReadCameraPath(const std::string& file)
{
    const PathFaults faults(file);
    const nlohmann::json json = ParsedFile(file, faults);
    // Anything but an object at the top level takes the end iterator and so gets the same message
    // as a missing list.
    const auto keys = json.is_object() ? json.find("keys") : json.end();
    if (keys == json.end() || !keys->is_array())
        faults.Fault("the camera path needs \"keys\", a list of {\"time\", \"position\", \"target\"}");
    if (keys->empty())
        faults.Fault("the camera path has no keys");
    std::vector<CameraKey> read;
    for (size_t index = 0; index < keys->size(); ++index) {
        read.push_back(KeyOf((*keys)[index], index, faults));
        // Equal times are refused too, because CameraPath::At divides by their difference: times
        // 0, 2, 2 fail at keys[2].
        if (index > 0 && !(read[index].time > read[index - 1].time))
            faults.KeyFault(index, "its time " + Shown(read[index].time) + " is not after keys[" +
                                       std::to_string(index - 1) + "]'s " + Shown(read[index - 1].time));
    }
    return CameraPath(std::move(read));
}

} // namespace viewer
