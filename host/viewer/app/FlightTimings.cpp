/*
 * Collects per-frame times and tile counts while a flight runs, then prints them as aligned
 * "timings:" lines, with the statistics computed only at printing.
 */
#include "FlightTimings.h"

#include "stages/Timings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace viewer {

namespace {

// The value below which `share` of the sorted values lie (nearest rank).
double Rank(const std::vector<double>& sorted, double share)
{
    // With 50 frames and share 0.95, ceil(47.5) is 48, so index 47 is read. The clamp to 1 keeps a
    // zero rank from wrapping below index 0; the list must not be empty.
    const size_t rank = size_t(std::ceil(share * double(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
}

double Median(const std::vector<double>& sorted)
{
    // For 1, 2, 4, 10 the middle is 2 and the result (2 + 4) / 2 = 3. An empty list has no median,
    // so Print checks first.
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

std::string Line(const char* name, const char* format, double value)
{
    char text[160];
    char shown[64];
    std::snprintf(shown, sizeof shown, format, value);
    std::snprintf(text, sizeof text, "timings: %-24s %s\n", name, shown);
    return text;
}

} // namespace

void FlightTimings::AddFrame(double milliseconds, const vexa::SceneUpdateCounts& counts)
{
    m_frames.push_back(milliseconds);
    m_loaded += counts.built;
    m_unloaded += counts.unloaded;
}

void FlightTimings::AddSettlingFrame(double milliseconds, const vexa::SceneUpdateCounts& counts)
{
    // Settling frames count in the frame statistics too: 100 path frames and 3 settling ones print
    // as 103 frames.
    AddFrame(milliseconds, counts);
    ++m_settling;
}

void FlightTimings::Print(std::ostream& out) const
{
    // Sorts a copy, so the recorded order stays.
    std::vector<double> sorted = m_frames;
    std::sort(sorted.begin(), sorted.end());
    out << Line("frames", "%9.0f", double(sorted.size()));
    if (!sorted.empty()) {
        out << Line("frame median", "%9.1f ms", Median(sorted));
        out << Line("frame p95", "%9.1f ms", Rank(sorted, 0.95));
        out << Line("frame worst", "%9.1f ms", sorted.back());
    }
    out << Line("frames to settle", "%9.0f", double(m_settling));
    out << Line("tiles loaded", "%9.0f", double(m_loaded));
    out << Line("tiles unloaded", "%9.0f", double(m_unloaded));
    out << Line("peak memory", "%9.1f MiB", PeakResidentMiB());
}

} // namespace viewer
