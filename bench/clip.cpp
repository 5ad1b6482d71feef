// The cost of painting through a clip path: the same scene of filled and stroked
// polygons rendered without a clip and through a circle clip, at three band heights.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "report.h"
#include "scene/runner.h"
#include "scene/scene.h"

namespace {

// 200 seeded random polygons of 3 to 8 vertices, every other one stroked.
std::string PolygonScene(const std::string& prefix) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> x(0, 400), y(0, 300), unit(0, 1);
  std::string text = "400 300 size\n" + prefix;
  for (int i = 0; i < 200; ++i) {
    const int vertices = 3 + i % 6;
    text += std::to_string(unit(random)) + " " + std::to_string(unit(random)) + " 0.5 sr\n";
    for (int v = 0; v < vertices; ++v)
      text += std::to_string(x(random)) + " " + std::to_string(y(random)) + (v == 0 ? " mt\n" : " ln\n");
    text += i % 2 ? "2 sl st\n" : "fl\n";
  }
  return text;
}

const char* const kCircleClip = "200 150 120 0 360 arc zc newpath\n";

void Render(benchmark::State& state, const std::string& text) {
  const vx::scene::ParseResult parsed = vx::scene::ParseScene(text);
  std::string error;
  bench::Require(parsed.error.empty() && vx::scene::RenderScene(parsed.scene, "", error),
                 "the scene did not render: " + parsed.error + error);
  for (auto _ : state) vx::scene::RenderScene(parsed.scene, "", error);
  state.SetItemsProcessed(state.iterations() * 200);
}

void BM_Unclipped(benchmark::State& state) { Render(state, PolygonScene("")); }

void BM_Clipped(benchmark::State& state) {
  const std::string gbuffer = std::to_string(state.range(0)) + " setgbuffer\n";
  Render(state, PolygonScene(gbuffer + kCircleClip));
}

BENCHMARK(BM_Unclipped);
BENCHMARK(BM_Clipped)->Arg(64)->Arg(-1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double unclipped = reporter.rate("BM_Unclipped"), clipped = reporter.rate("BM_Clipped/64");
  std::printf("clip: %.2f x the unclipped cost per shape\n", clipped > 0 ? unclipped / clipped : 0.0);
  return 0;
}
