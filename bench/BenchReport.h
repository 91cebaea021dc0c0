// Side-by-side figures: each benchmark item names two measured paths and a
// target for their ratio; after the run a summary prints both figures, the
// ratio and whether the target is met.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace vexabench {

enum class Goal {
    AtMost,     // subject / baseline must not exceed the target
    FasterBy,   // baseline / subject must reach the target
    ReportOnly, // shown beside the others, no target
};

// One figure: a counter of a benchmark (seconds, or bytes, draw calls, frames or a
// rate when the counter's name says so: "..bytes..", "draws..", "frames..",
// "..per_second"), or the benchmark's own time per iteration when the
// counter is empty.
struct Figure {
    std::string label;
    std::string benchmark;
    std::string counter;
};

struct Comparison {
    std::string item; // the item's number, e.g. "2"
    std::string what; // what is compared
    Figure subject;   // the path under test
    Figure baseline;  // the path it is held against
    Goal goal = Goal::AtMost;
    double target = 0.0;
};

// Registers a comparison for the summary; call before the run (static
// registration is fine).
bool Compare(const Comparison& comparison);

// Two paths measured in turn within every iteration of one benchmark, so
// that a change in the machine's load falls on both alike. Each function
// returns the seconds its path took. The order alternates between
// iterations. The benchmark's counters "subject" and "baseline" hold the
// mean seconds of each, "ratio" their quotient.
void RunPaired(benchmark::State& state, const std::function<double()>& subject,
               const std::function<double()>& baseline);

// Any number of paths measured in turn within every iteration, the first
// path to run moving on by one each iteration. The counter of each path's
// name holds its mean seconds per iteration.
struct TimedPath {
    std::string name;
    std::function<double()> run;
};
void RunInTurn(benchmark::State& state, const std::vector<TimedPath>& paths);

// The machine's load average over the last minute, as /proc/loadavg tells
// it; negative when it cannot be read.
double LoadAverage();

// The comparison of a paired benchmark's two counters.
Comparison PairedComparison(const std::string& item, const std::string& what, const std::string& benchmark,
                            const std::string& subjectLabel, const std::string& baselineLabel, Goal goal,
                            double target);

// Runs the benchmarks selected on the command line, with the engine started
// when asked, and prints the summary: each line ends with the load average
// taken when its benchmark finished. VEXA_BENCH_SUMMARY names a file the
// summary lines are appended to as well.
int RunBenchmarks(int argc, char** argv, bool withEngine);

} // namespace vexabench
