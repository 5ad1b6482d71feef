// A console reporter that also keeps each benchmark's rate, for the closing figure line:
// the best of its repetitions when it is repeated.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.counters.count("items_per_second")) {
        double& rate = rates_[run.benchmark_name()];
        rate = std::max(rate, double{run.counters.at("items_per_second")});
      }
    ConsoleReporter::ReportRuns(runs);
  }

  // Items per second of the named benchmark, 0 when it did not run.
  double rate(const std::string& name) const {
    const auto it = rates_.find(name);
    return it == rates_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> rates_;
};

// Runs the benchmarks the command line selects, reporting through reporter; false for
// unrecognised arguments.
inline bool RunBenchmarks(int argc, char** argv, RecordingReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

}  // namespace bench
