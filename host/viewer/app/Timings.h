// The phases of a run and how long each took (--timings): printed on
// standard error as one line per phase, in milliseconds.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace viewer {

class Timings {
public:
    using Clock = std::chrono::steady_clock;

    // Adds a phase that took from `start` until now; its end is returned.
    Clock::time_point Add(const std::string& phase, Clock::time_point start);
    // Adds a phase measured elsewhere (on the loading thread).
    void Add(const std::string& phase, double milliseconds);

    void Print(std::ostream& out, Clock::time_point runStart) const;

private:
    std::vector<std::pair<std::string, double>> m_phases;
};

} // namespace viewer
