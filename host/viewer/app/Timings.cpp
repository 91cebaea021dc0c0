/*
 * Collects named durations in the order they are added and writes them out as aligned lines. The
 * closing "whole run" line is measured from the run's start at print time, so it need not equal
 * the sum of the phases.
 */
#include "Timings.h"

#include <cstdio>
#include <ostream>

namespace viewer {

namespace {

double MillisecondsBetween(Timings::Clock::time_point start, Timings::Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::string Line(const std::string& phase, double milliseconds)
{
    char text[128];
    std::snprintf(text, sizeof text, "timings: %-24s %9.1f ms\n", phase.c_str(), milliseconds);
    return text;
}

} // namespace

Timings::Clock::time_point Timings::Add(const std::string& phase, Clock::time_point start)
{
    // Read once, so passing the returned time as the next phase's start leaves no gap between the
    // two.
    const Clock::time_point end = Clock::now();
    m_phases.emplace_back(phase, MillisecondsBetween(start, end));
    return end;
}

void Timings::Add(const std::string& phase, double milliseconds)
{
    m_phases.emplace_back(phase, milliseconds);
}

void Timings::Print(std::ostream& out, Clock::time_point runStart) const
{
    for (const auto& [phase, milliseconds] : m_phases)
        out << Line(phase, milliseconds);
    out << Line("whole run", MillisecondsBetween(runStart, Clock::now()));
}

} // namespace viewer
