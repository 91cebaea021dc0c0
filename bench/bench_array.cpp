// The platform array's append: a million single appends, beside the same
// appends into a std::vector. Appending is amortised constant time: a
// million appends take milliseconds (growing by the grow length of 8, as the
// array once did, took about half an hour). What is left between the two is
// mostly the allocator's page faults for the array's larger steps.
#include "BenchReport.h"

#include "VexaOgreAppGLTF/platform/AcArray.h"

#include <vector>

namespace {

constexpr int kAppends = 1000000;

void AcArrayAppends(benchmark::State& state)
{
    for (auto _ : state) {
        AcArray<double> array;
        for (int i = 0; i < kAppends; ++i)
            array.append(i);
        benchmark::DoNotOptimize(array.asArrayPtr());
    }
}

void VectorAppends(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> vector;
        for (int i = 0; i < kAppends; ++i)
            vector.push_back(i);
        benchmark::DoNotOptimize(vector.data());
    }
}

BENCHMARK(AcArrayAppends)->Unit(benchmark::kMillisecond);
BENCHMARK(VectorAppends)->Unit(benchmark::kMillisecond);

const bool kRegistered = vexabench::Compare({"6", "a million single appends: AcArray against std::vector",
                                             {"AcArray", "AcArrayAppends", ""},
                                             {"std::vector", "VectorAppends", ""},
                                             vexabench::Goal::ReportOnly, 0.0});

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, false);
}
