// EPS writing: the page of mixed paths written as EPS by the engine beside Cairo's
// PostScript surface in EPS mode drawing the same page.
#include <benchmark/benchmark.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "page_scene.h"
#include "report.h"
#include "scene/runner.h"
#include "scene/scene.h"

namespace {

constexpr int kPagePaths = 300;

std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("glyphora-bench-eps-" + name)).string();
}

// True when the file begins as EPS does.
bool IsEps(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string first;
  std::getline(in, first);
  return first.rfind("%!PS-Adobe-", 0) == 0 && first.find("EPSF") != std::string::npos;
}

void BM_EpsWriting(benchmark::State& state) {
  const vx::scene::ParseResult parsed = vx::scene::ParseScene(bench::PageScene(bench::PagePaths(kPagePaths), 72));
  bench::Require(parsed.error.empty(), "the page's scene does not parse: " + parsed.error);
  const std::string path = TempFile("ours.eps");
  std::string error;
  bench::Require(vx::scene::WriteSceneEps(parsed.scene, path, 2, error) && IsEps(path), "EPS writing failed: " + error);
  for (auto _ : state) vx::scene::WriteSceneEps(parsed.scene, path, 2, error);
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

// One EPS file of the page from Cairo; false when Cairo reports an error.
bool WriteCairoEps(const std::vector<bench::PagePath>& paths, const std::string& path) {
  cairo_surface_t* surface = cairo_ps_surface_create(path.c_str(), bench::kPageWidth, bench::kPageHeight);
  cairo_ps_surface_set_eps(surface, 1);
  cairo_t* cr = cairo_create(surface);
  bench::DrawPage(cr, paths, bench::kPageHeight);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return drawn && written;
}

void BM_CairoEps(benchmark::State& state) {
  const std::vector<bench::PagePath> paths = bench::PagePaths(kPagePaths);
  const std::string path = TempFile("cairo.eps");
  bench::Require(WriteCairoEps(paths, path) && IsEps(path), "Cairo's EPS writing failed");
  for (auto _ : state) WriteCairoEps(paths, path);
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

// Wall time: the engine's file is made safely, synced to the disk before it takes the
// name, and that wait is part of the work.
BENCHMARK(BM_EpsWriting)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CairoEps)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  bench::PrintWorstRatio("eps", reporter.ratios({{"BM_EpsWriting/real_time", "BM_CairoEps/real_time"}}), "Cairo");
  return 0;
}
