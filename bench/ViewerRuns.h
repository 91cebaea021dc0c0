// Running a program of our own to its end from a benchmark: its wall time,
// peak resident memory and what it said on standard error, and the phases
// the viewer's --timings reports.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexabench {

struct RunFigures {
    double seconds = 0.0;
    double peakBytes = 0.0;
    int exitCode = 0;
    std::string errors; // what the program wrote on standard error
};

// Runs arguments[0] with the others; standard error goes to a file in
// `workFolder`. Throws std::runtime_error when it cannot start, and unless
// told otherwise when it does not end with exit code 0.
RunFigures RunProgram(const std::vector<std::string>& arguments, const std::string& workFolder,
                      bool mustSucceed = true);

// A glTF 1.0 file whose scene has no nodes, written into `folder` once:
// what the viewer costs without a model. Its path.
std::string WriteEmptyScene(const std::string& folder);

// "timings: <phase>   <ms> ms   peak <MiB> MiB": the phase's seconds and the
// peak at its end in bytes (negative when not given), or nothing.
std::optional<std::pair<double, double>> PhaseFigures(const std::string& errors, const std::string& phase);

} // namespace vexabench
