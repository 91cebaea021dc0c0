// This process's resident memory as the kernel counts it (/proc/self), and
// its high-water mark, which a benchmark starts over before what it measures.
#pragma once

namespace vexabench {

// In bytes; negative where the kernel does not tell.
double ResidentBytes();
double PeakResidentBytes();

// What the allocator has handed out and not had back (mallinfo2: its
// arenas' blocks in use and its own mappings): what the process holds
// beside what it freed and the allocator has not returned.
double HeapInUseBytes();

// The high-water mark starts over from the present resident size; false
// where the kernel does not let it.
bool ResetPeakResident();

} // namespace vexabench
