// The phases of a run and how long each took (--timings): printed on
// standard error as one line per phase, in milliseconds, with the process's
// peak resident memory so far where the phase ended on this thread.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

namespace viewer {

// The kernel's high-water mark of the process's resident memory (VmHWM),
// or a negative number where there is none to read.
double PeakResidentMiB();

class Timings {
public:
    using Clock = std::chrono::steady_clock;

    // Adds a phase that took from `start` until now; its end is returned.
    Clock::time_point Add(const std::string& phase, Clock::time_point start);
    // Adds a phase measured elsewhere (on the loading thread).
    void Add(const std::string& phase, double milliseconds);

    void Print(std::ostream& out, Clock::time_point runStart) const;

private:
    struct Phase {
        std::string name;
        double milliseconds = 0.0;
        double peakMiB = -1.0; // negative when not taken
    };
    std::vector<Phase> m_phases;
};

} // namespace viewer
