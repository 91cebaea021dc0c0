// What a run of frames took: the median, the 95th percentile (nearest rank)
// and the worst frame.
#pragma once

#include <vector>

namespace vexabench {

struct FrameTimes {
    double median = 0, p95 = 0, worst = 0; // seconds
};

FrameTimes SummariseFrames(std::vector<double> seconds);

} // namespace vexabench
