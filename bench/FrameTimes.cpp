/*
 * Sorts its own copy of the times and reads the figures by position; no frames give zeros.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace vexabench {

FrameTimes SummariseFrames(std::vector<double> seconds)
{
    FrameTimes times;
    if (seconds.empty())
        return times;
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    times.median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    // For 50 frames, ceil(47.5) is 48, so index 47.
    times.p95 = seconds[static_cast<size_t>(std::ceil(0.95 * double(n))) - 1];
    times.worst = seconds.back();
    return times;
}

} // namespace vexabench
