/*
 * Measures the phases of a run and prints them in the order they were added, followed by a line
 * for the whole run. Phases timed here also sample the process's peak memory as they end; phases
 * handed over as a plain duration carry none.
 */
#include "Timings.h"

#include <cstdio>
#include <fstream>
#include <ostream>

namespace viewer {

namespace {

double MillisecondsBetween(Timings::Clock::time_point start, Timings::Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::string Line(const std::string& phase, double milliseconds, double peakMiB)
{
    char text[160];
    if (peakMiB >= 0.0)
        std::snprintf(text, sizeof text, "timings: %-24s %9.1f ms   peak %7.1f MiB\n", phase.c_str(), milliseconds,
                      peakMiB);
    else
        std::snprintf(text, sizeof text, "timings: %-24s %9.1f ms\n", phase.c_str(), milliseconds);
    return text;
}

} // namespace

double PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            double kilobytes = -1.0;
            status >> kilobytes;
            // The kernel states the figure in kB: 204800 becomes 200 MiB.
            return kilobytes / 1024.0;
        }
    }
    return -1.0;
}

Timings::Clock::time_point Timings::Add(const std::string& phase, Clock::time_point start)
{
    const Clock::time_point end = Clock::now();
    m_phases.push_back({phase, MillisecondsBetween(start, end), PeakResidentMiB()});
    // Passing this on as the next phase's start leaves no gap between the two.
    return end;
}

void Timings::Add(const std::string& phase, double milliseconds)
{
    // peakMiB stays at -1, which makes Line leave out the peak column.
    m_phases.push_back({phase, milliseconds});
}

void Timings::Print(std::ostream& out, Clock::time_point runStart) const
{
    for (const Phase& phase : m_phases)
        out << Line(phase.name, phase.milliseconds, phase.peakMiB);
    // Taken from the clock, not summed, so it also covers time outside the phases.
    out << Line("whole run", MillisecondsBetween(runStart, Clock::now()), PeakResidentMiB());
}

} // namespace viewer
