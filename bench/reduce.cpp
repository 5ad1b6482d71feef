// Reduce Path on a full path of 255 segments: a moveto and 254 curves, either pieces
// of a few smooth curves that merge back, or a wave whose every pair is tried and kept.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "report.h"
#include "tools/path_edit.h"

namespace {

using namespace editor;

// Four smooth curves cut into pieces until the path is full.
PathBlock PiecesOfCurves() {
  PathBlock path;
  path.kind = kPlainPath;
  path.segment(++path.count) = MakeSegment(kMoveTo, {0, 0});
  for (int i = 0; i < 4; ++i) {
    const double x = 400.0 * i;
    path.segment(++path.count) = MakeSegment(kCurveTo, {x + 50, 300}, {x + 350, 300}, {x + 400, 0});
  }
  for (int k = 2; path.count < kMaxSegments; k = k + 2 > path.count ? 2 : k + 2) SplitBezier(path, k);
  return path;
}

// Arches turning up and down in turn: no two of them make one curve.
PathBlock Wave() {
  PathBlock path;
  path.kind = kPlainPath;
  path.segment(++path.count) = MakeSegment(kMoveTo, {0, 0});
  for (int i = 0; path.count < kMaxSegments; ++i) {
    const double x = 10.0 * i, h = i % 2 ? -10 : 10;
    path.segment(++path.count) = MakeSegment(kCurveTo, {x, h}, {x + 10, h}, {x + 10, 0});
  }
  return path;
}

void Reduce(benchmark::State& state, const PathBlock& full, bool merges) {
  PathBlock check = full;
  const int made = ReducePath(check);
  bench::Require(full.count == kMaxSegments, "the path is not full");
  bench::Require(merges ? made > 0 && check.count < full.count : made == 0, "Reduce Path did not do its work");
  for (auto _ : state) {
    PathBlock path = full;
    benchmark::DoNotOptimize(ReducePath(path));
    benchmark::DoNotOptimize(path.count);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["segments_left"] = check.count;
}

void BM_ReducePieces(benchmark::State& state) { Reduce(state, PiecesOfCurves(), true); }
void BM_ReduceWave(benchmark::State& state) { Reduce(state, Wave(), false); }

BENCHMARK(BM_ReducePieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReduceWave)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  for (const char* name : {"BM_ReducePieces", "BM_ReduceWave"}) {
    const double rate = reporter.rate(name);
    if (rate > 0) worst = std::max(worst, 1e6 / rate);
  }
  std::printf("reduce: %.1f us\n", worst);
  return 0;
}
