/*
 * Reads memory figures from /proc and the allocator, keeping -1 for what cannot be read.
 */
#include "ProcessMemory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace vexabench {

namespace {

double StatusKilobytes(const std::string& wanted)
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        // The words are compared whole, so the wanted name includes its colon.
        if (field == wanted) {
            double kilobytes = -1.0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return -1.0;
}

} // namespace

double ResidentBytes()
{
    const double kilobytes = StatusKilobytes("VmRSS:");
    return kilobytes < 0 ? kilobytes : kilobytes * 1024.0;
}

double PeakResidentBytes()
{
    const double kilobytes = StatusKilobytes("VmHWM:");
    return kilobytes < 0 ? kilobytes : kilobytes * 1024.0;
}

double HeapInUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks mapped on their own are missing from the first figure.
    return double(info.uordblks) + double(info.hblkhd);
}

bool ResetPeakResident()
{
    // "5" resets the peak resident size (proc(5), clear_refs).
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Flushing brings a refusal by the kernel to light before the stream is tested.
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace vexabench
