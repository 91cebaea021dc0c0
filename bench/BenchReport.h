// Side-by-side figures: each benchmark item names two measured paths and a
// target for their ratio; after the run a summary prints both figures, the
// ratio and whether the target is met.
#pragma once

#include <string>

namespace vexabench {

enum class Goal {
    AtMost,      // subject / baseline must not exceed the target
    FasterBy,    // baseline / subject must reach the target
    ReportOnly,  // shown beside the others, no target
};

struct Comparison {
    std::string item;     // the item's number, e.g. "2"
    std::string label;    // what is compared
    std::string subject;  // benchmark name of the path under test
    std::string baseline; // benchmark name of the path it is held against
    // Counter to compare (seconds or bytes as its name says); the
    // benchmark's own time per iteration when empty.
    std::string counter;
    Goal goal = Goal::AtMost;
    double target = 0.0;
};

// Registers a comparison for the summary; call before the run (static
// registration is fine).
bool Compare(const Comparison& comparison);

// Runs the benchmarks selected on the command line, with the engine started
// when asked, and prints the summary. VEXA_BENCH_SUMMARY names a file the
// summary lines are appended to as well.
int RunBenchmarks(int argc, char** argv, bool withEngine);

} // namespace vexabench
