/*
 * Stores the real-time figures of each run as Google Benchmark reports them, keyed by function
 * name and arguments. After all runs it prints each Comparison's ratio and each Limit's time
 * beneath the usual console table. Finalize reads only what ReportRuns stored. Medians come from
 * the library's "median" aggregate when repetitions produced one, else from the stored
 * per-repetition times.
 */
#include "ratio_report.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace bench {

namespace {

double toSeconds(const benchmark::BenchmarkReporter::Run& run) {
    // GetAdjustedRealTime is per iteration in the run's unit, so dividing by that unit's
    // multiplier gives seconds: 2500 in nanoseconds is 2.5e-6 s.
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

std::string formatTime(double seconds) {
    char text[32];
    // Below a millisecond the time is shown in microseconds: 0.00025 s prints "250.00 us", while
    // 0.0042 s prints "4.200 ms".
    if (seconds < 1e-3) {
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    }
    return text;
}

std::string formatRatio(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

std::string padded(std::string text, std::size_t width) {
    // Pads with spaces up to `width` but never cuts a longer text.
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// Median of the repetitions of `name`, or a negative number when it did not run.
double medianSeconds(const std::map<std::string, std::vector<double>>& seconds,
                     const std::map<std::string, double>& medians, const std::string& name) {
    // A median the library computed wins over the stored times.
    if (auto found = medians.find(name); found != medians.end()) {
        return found->second;
    }
    auto found = seconds.find(name);
    if (found == seconds.end() || found->second.empty()) {
        return -1;
    }
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // With an even count this is the mean of the two middle values: {3, 1, 2, 4} sorts to 1 2 3 4,
    // middle is 2, and the median is (2 + 3) / 2 = 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

RatioReporter::RatioReporter(std::vector<Comparison> comparisons, std::vector<Limit> limits)
    : benchmark::ConsoleReporter(OO_Tabular),
      comparisons_(std::move(comparisons)),
      limits_(std::move(limits)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        // Without the suffixes that options such as UseRealTime add to the name.
        const std::string& args = run.run_name.args;
        // "save/SaveCharacter" run with Arg(661) is keyed "save/SaveCharacter/661", the form the
        // comparisons use.
        const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
        if (run.run_type == Run::RT_Iteration) {
            seconds_[name].push_back(toSeconds(run));
        } else if (run.aggregate_name == "median") {
            medians_[name] = toSeconds(run);
        }
    }
    // Passing the runs on keeps the usual console output.
    benchmark::ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    if (!comparisons_.empty()) {
        out << "\nMedians of real time against their floors:\n"
            << padded("ratio", 8) << padded("goal", 10) << padded("measure", 44)
            << padded("time", 12) << padded("floor", 12) << "floor's measure\n";
    }
    for (const Comparison& c : comparisons_) {
        const double measured = medianSeconds(seconds_, medians_, c.measured);
        const double floor = medianSeconds(seconds_, medians_, c.floor);
        // A missing measure or a zero floor skips the row, which also keeps the division below
        // from dividing by zero.
        if (measured < 0 || floor <= 0) {
            continue;
        }
        const double ratio = measured / floor;
        // A goalRatio of 0 or less marks an informative row that is never MISSED; otherwise a
        // ratio of 1.3 against a goal of 1.25 prints MISSED.
        out << padded(formatRatio(ratio), 8)
            << padded(c.goalRatio > 0 ? "<=" + formatRatio(c.goalRatio) : "(info)", 10)
            << padded(c.measured, 44) << padded(formatTime(measured), 12)
            << padded(formatTime(floor), 12) << c.floor
            << (c.goalRatio <= 0 || ratio <= c.goalRatio ? "" : "   MISSED") << '\n';
    }
    if (!limits_.empty()) {
        out << "\nMedians of real time against their limits:\n"
            << padded("time", 12) << padded("goal", 12) << "measure\n";
    }
    for (const Limit& l : limits_) {
        const double measured = medianSeconds(seconds_, medians_, l.measured);
        if (measured < 0) {
            continue;
        }
        // A limit is missed when the median equals or exceeds it.
        out << padded(formatTime(measured), 12) << padded("<" + formatTime(l.goalSeconds), 12)
            << l.measured << (measured < l.goalSeconds ? "" : "   MISSED") << '\n';
    }
}

int runBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the library's own flags from argv; anything left over ends the program
    // with exit code 1 before any measure runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
