// A console reporter that also keeps each benchmark's rate, for the closing figure line
// (the best of its repetitions when it is repeated); the check that a benchmark's work
// succeeded; and the closing line of a suite measured against a peer.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Ends the run with a message when the work a benchmark times did not succeed, so that
// no figure is ever taken of failed work. Called once, outside the timed loop.
inline void Require(bool succeeded, const std::string& what) {
  if (succeeded) return;
  std::fprintf(stderr, "bench: %s\n", what.c_str());
  std::exit(1);
}

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      for (const auto& [counter, value] : run.counters) counters_[run.benchmark_name()][counter] = value;
      if (run.counters.count("items_per_second")) {
        double& rate = rates_[run.benchmark_name()];
        rate = std::max(rate, double{run.counters.at("items_per_second")});
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Items per second of the named benchmark, 0 when it did not run.
  double rate(const std::string& name) const {
    const auto it = rates_.find(name);
    return it == rates_.end() ? 0 : it->second;
  }
  // The named counter of the named benchmark's last run, 0 when it has none.
  double counter(const std::string& name, const std::string& counter) const {
    const auto it = counters_.find(name);
    if (it == counters_.end()) return 0;
    const auto value = it->second.find(counter);
    return value == it->second.end() ? 0 : value->second;
  }
  // Our rate over the peer's for each (ours, peer) pair of benchmark names that both ran.
  std::vector<double> ratios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    std::vector<double> out;
    for (const auto& [ours, peer] : pairs)
      if (rate(ours) > 0 && rate(peer) > 0) out.push_back(rate(ours) / rate(peer));
    return out;
  }

 private:
  std::map<std::string, double> rates_;
  std::map<std::string, std::map<std::string, double>> counters_;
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

// The closing line of a suite with a peer: the worst of its ratios (our speed over the
// peer's), "NAME: <ratio> x <peer>"; 0 when no pair ran.
inline void PrintWorstRatio(const char* name, const std::vector<double>& ratios, const char* peer) {
  const double worst = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
  std::printf("%s: %.2f x %s\n", name, worst, peer);
}

}  // namespace bench
