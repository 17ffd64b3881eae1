// Prints each measure against its floor (or its time limit) after the usual
// console output, from the medians of real time of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

struct Comparison {
    std::string measured;
    std::string floor;
    double goalRatio;  // measured / floor must stay at or below this; 0: informative
};

struct Limit {
    std::string measured;
    double goalSeconds;  // the median must stay below this
};

class RatioReporter final : public benchmark::ConsoleReporter {
  public:
    RatioReporter(std::vector<Comparison> comparisons, std::vector<Limit> limits);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    std::vector<Comparison> comparisons_;
    std::vector<Limit> limits_;
    std::map<std::string, std::vector<double>> seconds_;  // per repetition
    std::map<std::string, double> medians_;               // from the aggregates
};

// Runs the benchmarks selected on the command line with `reporter`; the exit code.
int runBenchmarks(int argc, char** argv, RatioReporter& reporter);

}  // namespace bench
