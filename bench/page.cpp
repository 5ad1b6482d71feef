// A page of a few hundred mixed paths rendered by our device at 72 and 300 dpi, side
// by side with Ghostscript rendering our own EPS of the page; and EPS writing against
// a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "report.h"
#include "scene/runner.h"
#include "scene/scene.h"

namespace {

constexpr int kPageWidth = 612, kPageHeight = 792;

std::string Num(double v) { return std::to_string(v) + " "; }

// 300 seeded paths: filled and stroked polygons and curves, a tenth of them clipped.
std::string PageBody() {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> x(0, kPageWidth), y(0, kPageHeight), unit(0, 1), size(10, 120);
  std::string text;
  for (int i = 0; i < 300; ++i) {
    const bool clipped = i % 10 == 0;
    if (clipped) text += "gs " + Num(x(random)) + Num(y(random)) + Num(size(random)) + "0 360 arc zc newpath\n";
    text += Num(unit(random)) + Num(unit(random)) + Num(unit(random)) + "sr\n";
    const double cx = x(random), cy = y(random), s = size(random);
    text += Num(cx) + Num(cy) + "mt ";
    if (i % 3 == 0) {
      text += Num(cx + s) + Num(cy + s) + Num(cx - s) + Num(cy + 2 * s) + Num(cx + s / 2) + Num(cy - s) + "ct ";
    } else {
      for (int v = 0; v < 5; ++v) text += Num(cx + s * (unit(random) - 0.5)) + Num(cy + s * (unit(random) - 0.5)) + "ln ";
    }
    text += i % 2 ? "cp fl\n" : Num(1 + 4 * unit(random)) + "sl st\n";
    if (clipped) text += "gr\n";
  }
  return text;
}

vx::scene::Scene PageAt(int dpi) {
  const double k = dpi / 72.0;
  const std::string text = std::to_string(static_cast<int>(kPageWidth * k)) + " " +
                           std::to_string(static_cast<int>(kPageHeight * k)) + " size\n" + Num(k) + Num(k) +
                           "scale\n" + PageBody();
  return vx::scene::ParseScene(text).scene;
}

std::string EpsPath() { return (std::filesystem::temp_directory_path() / "glyphora-bench-page.eps").string(); }

// The page painted onto a device bitmap that is erased first, as a window repaints.
void BM_Device(benchmark::State& state) {
  const vx::scene::Scene page = PageAt(static_cast<int>(state.range(0)));
  const vx::scene::Canvas canvas(page.width, page.height);
  std::string error;
  for (auto _ : state) {
    canvas.erase();
    if (!vx::scene::RunOnCanvas(page, canvas, error)) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Ghostscript(benchmark::State& state) {
  std::string error;
  if (!vx::scene::WriteSceneEps(PageAt(72), EpsPath(), 2, error)) state.SkipWithError(error.c_str());
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -dTextAlphaBits=1 -dGraphicsAlphaBits=1 "
                              "-sDEVICE=ppmraw -r" +
                              std::to_string(state.range(0)) + " -sOutputFile=/dev/null '" + EpsPath() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("gs failed (is Ghostscript installed?)");
  state.SetItemsProcessed(state.iterations());
}

void BM_EpsWriting(benchmark::State& state) {
  const vx::scene::Scene page = PageAt(72);
  std::string error;
  for (auto _ : state)
    if (!vx::scene::WriteSceneEps(page, EpsPath(), 2, error)) state.SkipWithError(error.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(EpsPath())));
}

void BM_Memcpy(benchmark::State& state) {
  std::string error;
  vx::scene::WriteSceneEps(PageAt(72), EpsPath(), 2, error);
  const std::vector<char> source(std::filesystem::file_size(EpsPath()), 'x');
  std::vector<char> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

BENCHMARK(BM_Device)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ghostscript)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EpsWriting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const auto ratio = [&](int dpi) {
    const std::string arg = "/" + std::to_string(dpi) + "/real_time";
    const double ours = reporter.rate("BM_Device" + arg), theirs = reporter.rate("BM_Ghostscript" + arg);
    return theirs > 0 ? ours / theirs : 0.0;
  };
  std::printf("72 dpi: %.1f x faster than Ghostscript\n", ratio(72));
  std::printf("page: %.1f x faster than Ghostscript at 300 dpi\n", ratio(300));
  return 0;
}
