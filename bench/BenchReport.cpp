/*
 * Gathers the figures of the benchmarks as they finish and, after the run, joins them in pairs
 * into summary lines. Compare fills a process-wide list, CollectingReporter stores figures under
 * benchmark names, and PrintSummary looks both sides of each comparison up there. RunPaired and
 * RunInTurn feed the same path: they time several paths within one iteration and publish the means
 * as counters, which a comparison can then name.
 */
#include "BenchReport.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace vexabench {

namespace {

std::vector<Comparison>& Comparisons()
{
    // Built on first use, so that comparisons registered by static initialisers in other source
    // files find the list ready.
    static std::vector<Comparison> comparisons;
    return comparisons;
}

struct Figures {
    double seconds = 0.0; // adjusted real (or manual) time per iteration
    std::map<std::string, double> counters;
    double load = -1.0; // the load average when the benchmark finished
};

// The console table as usual, with every run's figures kept for the summary.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Plain runs overwrite one another under the same name until a median arrives; from then on
    // plain runs of that name are passed over.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // With repetitions the median stands for the benchmark; a
            // single run stands for itself.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            // Keyed by the registered name, without the run's settings.
            const std::string& name = run.run_name.function_name;
            if (!median && m_fromMedian.count(name))
                continue;
            if (median)
                m_fromMedian.insert(name);
            Figures& figures = m_figures[name];
            // The adjusted time comes in the benchmark's own unit, so it is divided back to
            // seconds: 12 in milliseconds is 12 / 1000 = 0.012.
            figures.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Inside this loop `name` is the counter's name and hides the benchmark's.
            for (const auto& [name, counter] : run.counters)
                figures.counters[name] = counter.value;
            figures.load = LoadAverage();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Null when no run of that name was stored, be it not selected or ended in error.
    const Figures* Find(const std::string& name) const
    {
        auto found = m_figures.find(name);
        return found == m_figures.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Figures> m_figures;
    std::set<std::string> m_fromMedian;
};

bool IsBytes(const std::string& counter)
{
    return counter.find("bytes") != std::string::npos;
}

bool IsDrawCount(const std::string& counter)
{
    // Searching backwards from position 0 can match only at the start: "draws_main" passes,
    // "redraws" does not.
    return counter.rfind("draws", 0) == 0;
}

bool IsFrameCount(const std::string& counter)
{
    return counter.rfind("frames", 0) == 0;
}

bool IsRate(const std::string& counter)
{
    const std::string suffix = "per_second";
    // The length is checked first, as the subtraction would wrap round for a name shorter than the
    // suffix.
    return counter.size() >= suffix.size() && counter.compare(counter.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The order of the tests matters: "bytes_per_second" also contains "bytes" and must be taken as a
// rate first. A name that fits no test, the empty one included, is read as seconds and scaled by
// size, so 0.0025 prints as "2.500 ms".
std::string Format(double value, const std::string& counter)
{
    char text[64];
    if (IsRate(counter)) {
        std::snprintf(text, sizeof text, "%.0f per s", value);
    } else if (IsBytes(counter) && std::fabs(value) < 1024.0 * 1024.0) {
        std::snprintf(text, sizeof text, "%.1f KiB", value / 1024.0);
    } else if (IsBytes(counter)) {
        std::snprintf(text, sizeof text, "%.1f MiB", value / (1024.0 * 1024.0));
    } else if (IsDrawCount(counter)) {
        std::snprintf(text, sizeof text, "%.0f draws", value);
    } else if (IsFrameCount(counter)) {
        std::snprintf(text, sizeof text, "%.0f frames", value);
    } else if (std::fabs(value) >= 1.0) {
        std::snprintf(text, sizeof text, "%.3f s", value);
    } else if (std::fabs(value) >= 1e-3) {
        std::snprintf(text, sizeof text, "%.3f ms", value * 1e3);
    } else if (std::fabs(value) >= 1e-6) {
        std::snprintf(text, sizeof text, "%.3f us", value * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.1f ns", value * 1e9);
    }
    return text;
}

// False when the benchmark has no figures or lacks the counter. The load is only ever raised, so
// calling this for both sides leaves the higher of their two loads.
bool Value(const CollectingReporter& reporter, const Figure& figure, double& value, double& load)
{
    const Figures* figures = reporter.Find(figure.benchmark);
    if (!figures)
        return false;
    load = std::max(load, figures->load);
    if (figure.counter.empty()) {
        value = figures->seconds;
        return true;
    }
    auto found = figures->counters.find(figure.counter);
    if (found == figures->counters.end())
        return false;
    value = found->second;
    return true;
}

std::string SummaryLine(const CollectingReporter& reporter, const Comparison& c)
{
    double subject = 0.0;
    double baseline = 0.0;
    double load = -1.0;
    if (!Value(reporter, c.subject, subject, load) || !Value(reporter, c.baseline, baseline, load))
        return {}; // not selected in this run
    std::ostringstream line;
    line << "item " << c.item << " | " << c.what << " | " << c.subject.label << ": "
         << Format(subject, c.subject.counter) << " | " << c.baseline.label << ": "
         << Format(baseline, c.baseline.counter) << " | ";
    char ratio[128];
    // The two goals divide in opposite directions. AtMost with 6 ms against 5 ms gives 1.20, which
    // meets a target of 1.5; FasterBy with 2 ms against 10 ms gives 5.0x. The verdict uses the
    // unrounded ratio, so 1.504 prints as 1.50 and still misses 1.5.
    switch (c.goal) {
    case Goal::AtMost: {
        const double r = subject / baseline;
        std::snprintf(ratio, sizeof ratio, "ratio %.2f | target <= %.2f | %s", r, c.target,
                      r <= c.target ? "met" : "MISSED");
        break;
    }
    case Goal::FasterBy: {
        const double r = baseline / subject;
        std::snprintf(ratio, sizeof ratio, "%.1fx faster | target >= %.1fx | %s", r, c.target,
                      r >= c.target ? "met" : "MISSED");
        break;
    }
    case Goal::ReportOnly:
        std::snprintf(ratio, sizeof ratio, "ratio %.2f | reported beside", subject / baseline);
        break;
    }
    line << ratio;
    // The load is still -1 when it could not be read, and the line then ends without it.
    if (load >= 0.0) {
        char loadText[32];
        std::snprintf(loadText, sizeof loadText, " | load %.1f", load);
        line << loadText;
    }
    return line.str();
}

void PrintSummary(const CollectingReporter& reporter)
{
    // Lines are collected before anything is printed, so that a run with no complete pair shows no
    // heading.
    std::vector<std::string> lines;
    for (const Comparison& c : Comparisons())
        if (std::string line = SummaryLine(reporter, c); !line.empty())
            lines.push_back(line);
    if (lines.empty())
        return;
    std::printf("\n== Summary: measured path vs its baseline ==\n");
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // Appending lets several benchmark programs add to one file; an empty variable counts as
    // unset.
    if (const char* path = std::getenv("VEXA_BENCH_SUMMARY"); path && *path) {
        std::ofstream out(path, std::ios::app);
        for (const std::string& line : lines)
            out << line << "\n";
    }
}

} // namespace

// The result is always true and exists so that a call can initialise a namespace-scope constant.
bool Compare(const Comparison& comparison)
{
    Comparisons().push_back(comparison);
    return true;
}

// The order runs subject, baseline, then baseline, subject, so neither path keeps the advantage of
// going second.
void RunPaired(benchmark::State& state, const std::function<double()>& subject,
               const std::function<double()>& baseline)
{
    double subjectSeconds = 0.0;
    double baselineSeconds = 0.0;
    bool subjectFirst = true;
    for (auto _ : state) {
        double s = 0.0;
        double b = 0.0;
        if (subjectFirst) {
            s = subject();
            b = baseline();
        } else {
            b = baseline();
            s = subject();
        }
        subjectFirst = !subjectFirst;
        // The library uses this time only for benchmarks registered with UseManualTime; the
        // counters below do not depend on it.
        state.SetIterationTime(s + b);
        subjectSeconds += s;
        baselineSeconds += b;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["subject"] = subjectSeconds / iterations;
    state.counters["baseline"] = baselineSeconds / iterations;
    // The quotient of the totals equals that of the means, so long iterations weigh more than they
    // would in a mean of ratios.
    state.counters["ratio"] = subjectSeconds / baselineSeconds;
}

// Needs at least one path, since the starting place is taken modulo their number. Path names
// should differ, as each one is a counter's key.
void RunInTurn(benchmark::State& state, const std::vector<TimedPath>& paths)
{
    std::vector<double> totals(paths.size(), 0.0);
    std::size_t first = 0;
    for (auto _ : state) {
        double iteration = 0.0;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            // With three paths the first iteration runs 0, 1, 2, the second 1, 2, 0 and the third
            // 2, 0, 1.
            const std::size_t path = (first + k) % paths.size();
            const double seconds = paths[path].run();
            totals[path] += seconds;
            iteration += seconds;
        }
        first = (first + 1) % paths.size();
        state.SetIterationTime(iteration);
    }
    const double iterations = static_cast<double>(state.iterations());
    for (std::size_t path = 0; path < paths.size(); ++path)
        state.counters[paths[path].name] = totals[path] / iterations;
}

double LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double load = -1.0;
    // A failed read can set the variable to 0, which would pass for an idle machine, so -1 is
    // returned explicitly.
    if (!(in >> load))
        return -1.0;
    return load;
}

Comparison PairedComparison(const std::string& item, const std::string& what, const std::string& benchmark,
                            const std::string& subjectLabel, const std::string& baselineLabel, Goal goal,
                            double target)
{
    // Both sides name the same benchmark and differ only in the counter; the two names must stay
    // equal to those RunPaired sets.
    return {item, what, {subjectLabel, benchmark, "subject"}, {baselineLabel, benchmark, "baseline"}, goal, target};
}

int RunBenchmarks(int argc, char** argv, bool withEngine)
{
    // Initialize takes its own flags out of argv, so whatever is left is unknown and ends the
    // program before the engine starts.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (withEngine)
        BenchEngine::Get().Start();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    if (withEngine)
        BenchEngine::Get().Stop();
    benchmark::Shutdown();
    return 0;
}

} // namespace vexabench
