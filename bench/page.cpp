// A page of mixed paths three ways against its peers: rendered in process by our device
// beside Cairo replaying the same operations (aliased) and beside Ghostscript's cost
// per page with its start-up left out; and as whole programs, vxscene writing the PNG
// beside Ghostscript writing png16m of our own EPS, with their peak memory.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "page_scene.h"
#include "process.h"
#include "report.h"
#include "scene/runner.h"
#include "scene/scene.h"

namespace {

constexpr int kPagePaths = 300;
// Pages Ghostscript renders in one run beyond the first, for its cost per page.
constexpr int kExtraPages = 4;

std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("glyphora-bench-page-" + name)).string();
}

vx::scene::Scene PageAt(int paths, int dpi) {
  const vx::scene::ParseResult parsed = vx::scene::ParseScene(bench::PageScene(bench::PagePaths(paths), dpi));
  bench::Require(parsed.error.empty(), "the page's scene does not parse: " + parsed.error);
  return parsed.scene;
}

// The page of that many paths as a scene file at 300 dpi and as EPS; their paths.
struct PageFiles {
  std::string scene, eps;
};

PageFiles WritePageFiles(int paths) {
  const PageFiles files{TempFile(std::to_string(paths) + ".scene"), TempFile(std::to_string(paths) + ".eps")};
  std::ofstream(files.scene) << bench::PageScene(bench::PagePaths(paths), 300);
  std::string error;
  bench::Require(vx::scene::WriteSceneEps(PageAt(paths, 72), files.eps, 2, error), "EPS writing failed: " + error);
  return files;
}

std::vector<std::string> Ghostscript(int dpi, const std::string& device, const std::string& output) {
  return {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
          "-sDEVICE=" + device, "-r" + std::to_string(dpi), "-sOutputFile=" + output};
}

bool NonEmptyFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::file_size(path, error) > 0 && !error;
}

// The page painted onto a device bitmap that is erased first, as a window repaints.
void BM_Device(benchmark::State& state) {
  const vx::scene::Scene page = PageAt(kPagePaths, static_cast<int>(state.range(0)));
  const vx::scene::Canvas canvas(page.width, page.height);
  std::string error;
  bench::Require(canvas.ready() && vx::scene::RunOnCanvas(page, canvas, error), "the page did not render: " + error);
  for (auto _ : state) {
    canvas.erase();
    vx::scene::RunOnCanvas(page, canvas, error);
  }
  state.SetItemsProcessed(state.iterations());
}

// Cairo, aliased, replaying the page's operations on a white image surface.
void BM_CairoPage(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  const std::vector<bench::PagePath> paths = bench::PagePaths(kPagePaths);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bench::PixelsAt(bench::kPageWidth, dpi),
                                                        bench::PixelsAt(bench::kPageHeight, dpi));
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_scale(cr, dpi / 72.0, dpi / 72.0);
  const auto draw = [&] {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    bench::DrawPage(cr, paths, bench::kPageHeight);
    cairo_surface_flush(surface);
  };
  draw();
  bench::Require(cairo_status(cr) == CAIRO_STATUS_SUCCESS, "Cairo did not draw the page");
  for (auto _ : state) draw();
  state.SetItemsProcessed(state.iterations());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Ghostscript's time for one page with its start-up left out: a run of 1 + kExtraPages
// pages less a run of one, over kExtraPages.
void BM_GhostscriptPerPage(benchmark::State& state) {
  const PageFiles files = WritePageFiles(kPagePaths);
  std::vector<std::string> one = Ghostscript(static_cast<int>(state.range(0)), "ppmraw", "/dev/null");
  one.push_back(files.eps);
  std::vector<std::string> more = one;
  more.insert(more.end(), kExtraPages, files.eps);
  bench::Require(bench::RunProcess(one).succeeded && bench::RunProcess(more).succeeded,
                 "gs failed (is Ghostscript installed?)");
  for (auto _ : state) {
    const double seconds = bench::RunProcess(more).seconds - bench::RunProcess(one).seconds;
    state.SetIterationTime(std::max(seconds, 0.0) / kExtraPages);
  }
  state.SetItemsProcessed(state.iterations());
}

// A whole program run per iteration, its peak memory beside its time.
void TimeProcess(benchmark::State& state, const std::vector<std::string>& command, const std::string& output) {
  std::filesystem::remove(output);
  const bench::ProcessRun first = bench::RunProcess(command);
  bench::Require(first.succeeded && NonEmptyFile(output), "'" + command[0] + "' did not write " + output);
  long peak = first.peakKiB;
  for (auto _ : state) {
    const bench::ProcessRun run = bench::RunProcess(command);
    peak = std::max(peak, run.peakKiB);
    state.SetIterationTime(run.seconds);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["peak MiB"] = static_cast<double>(peak) / 1024;
}

// Arguments: the page's paths; 300 dpi, written as PNG.
void BM_VxsceneProcess(benchmark::State& state) {
  const PageFiles files = WritePageFiles(static_cast<int>(state.range(0)));
  const std::string png = TempFile("vxscene.png");
  TimeProcess(state, {VXSCENE_PATH, files.scene, "--png", png}, png);
}

void BM_GhostscriptProcess(benchmark::State& state) {
  const PageFiles files = WritePageFiles(static_cast<int>(state.range(0)));
  const std::string png = TempFile("gs.png");
  std::vector<std::string> command = Ghostscript(300, "png16m", png);
  command.push_back(files.eps);
  TimeProcess(state, command, png);
}

BENCHMARK(BM_Device)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CairoPage)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GhostscriptPerPage)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VxsceneProcess)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GhostscriptProcess)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

struct Comparison {
  std::string what, ours, peer;
  const char* peerName;
};

std::vector<Comparison> Comparisons() {
  std::vector<Comparison> out;
  for (const std::string dpi : {"72", "300"}) {
    const std::string device = "BM_Device/" + dpi + "/real_time";
    out.push_back({"in process at " + dpi + " dpi", device, "BM_CairoPage/" + dpi + "/real_time", "Cairo"});
    out.push_back({"per page at " + dpi + " dpi, start-up left out", device,
                   "BM_GhostscriptPerPage/" + dpi + "/manual_time", "Ghostscript"});
  }
  for (const std::string paths : {"100", "1000"})
    out.push_back({"whole process, PNG of " + paths + " paths at 300 dpi",
                   "BM_VxsceneProcess/" + paths + "/manual_time", "BM_GhostscriptProcess/" + paths + "/manual_time",
                   "Ghostscript"});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == bench::kReportOnProcess) return bench::ReportOnProcess(argv + 2);
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const std::vector<Comparison> comparisons = Comparisons();
  const Comparison* worst = nullptr;
  double worstRatio = 0;
  for (const Comparison& c : comparisons) {
    const std::vector<double> ratio = reporter.ratios({{c.ours, c.peer}});
    if (ratio.empty()) continue;
    std::printf("%s: %.2f x %s\n", c.what.c_str(), ratio[0], c.peerName);
    if (!worst || ratio[0] < worstRatio) worst = &c, worstRatio = ratio[0];
  }
  for (const char* paths : {"100", "1000"}) {
    const double ours = reporter.counter(std::string("BM_VxsceneProcess/") + paths + "/manual_time", "peak MiB");
    const double gs = reporter.counter(std::string("BM_GhostscriptProcess/") + paths + "/manual_time", "peak MiB");
    std::printf("peak memory at %s paths: vxscene %.1f MiB, gs %.1f MiB: %.2f x Ghostscript's\n", paths, ours, gs,
                gs > 0 ? ours / gs : 0.0);
  }
  // The closing line names the peer of the worst ratio.
  std::printf("page: %.2f x %s\n", worstRatio, worst ? worst->peerName : "its peers");
  return 0;
}
