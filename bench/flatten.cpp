// Curve flattening: the engine's path flattening beside Cairo's at the tolerance that
// strays as far from the curves, the single-curve flattening, path appends per second,
// and how far the flattened polyline strays from the curve.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine_context.h"
#include "matched_tolerance.h"
#include "report.h"
#include "vxcore.h"

namespace {

// Curves of kArchSize units, flattened at flatness 12.5 and 5, fit the path store.
constexpr int kCurves = 100;
constexpr double kArchSize = 20;
constexpr int kAppendedCurves = 800;
const double kPathFlatness[] = {12.5, 5};

using bench::Context;
using bench::CurvePoint;

// An arch of span size: start and end on the x axis, handles straight up.
void ArchPoints(double x, double size, CurvePoint out[4]) {
  out[0] = {x, 0};
  out[1] = {x, size};
  out[2] = {x + size, size};
  out[3] = {x + size, 0};
}

void BuildArches(int16_t ctx, int count, double size) {
  VX_NEWPATH(ctx);
  VX_MOVETO(ctx, 0, 0);
  for (int i = 0; i < count; ++i) {
    CurvePoint p[4];
    ArchPoints(i * size, size, p);
    VX_CURVETO(ctx, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
  }
}

// The benchmark's argument divided by divisor, and as a label.
double ArgOver(const benchmark::State& state, double divisor) { return static_cast<double>(state.range(0)) / divisor; }

std::string Label(const char* what, double value) {
  char text[80];
  std::snprintf(text, sizeof text, "%s %g", what, value);
  return text;
}

void Discard(int16_t, double x, double, void* data) { *static_cast<double*>(data) += x; }

struct Kinds {
  int lines = 0, curves = 0;
};

// The kinds of the current path's elements.
Kinds PathKinds(int16_t ctx) {
  Kinds k;
  VX_PATHFORALL(
      ctx, [](int16_t, double, double, void*) {},
      [](int16_t, double, double, void* data) { ++static_cast<Kinds*>(data)->lines; },
      [](int16_t, double, double, double, double, double, double, void* data) { ++static_cast<Kinds*>(data)->curves; },
      [](int16_t, void*) {}, &k);
  return k;
}

void BM_FlattenCurve(benchmark::State& state) {
  Context c;
  VX_SETFLAT(c.handle(), ArgOver(state, 10));
  CurvePoint p[4];
  ArchPoints(0, 100, p);
  bench::Require(bench::EnginePolyline(c.handle(), p).size() >= 2, "VX_FLATTENCURVE emitted no segment");
  double sink = 0;
  for (auto _ : state)
    VX_FLATTENCURVE(c.handle(), p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, Discard, &sink);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label("curves of 100 units, flatness", ArgOver(state, 10)));
}
BENCHMARK(BM_FlattenCurve)->Arg(1000)->Arg(125)->Arg(20);

// The path is saved, flattened in place and restored each time. Once before the timing
// the flattened path is checked to hold lines and no curves; each call is checked to
// leave the path of that length.
void BM_FlattenPath(benchmark::State& state, double flatness) {
  Context c;
  const int16_t h = c.handle();
  VX_SETFLAT(h, flatness);
  BuildArches(h, kCurves, kArchSize);
  VX_GSAVE(h);
  VX_FLATTENPATH(h);
  const Kinds flat = PathKinds(h);
  const int32_t flatEnd = VX_CURRENTGSTACKPTR(h);
  VX_GRESTORE(h);
  bench::Require(flat.curves == 0 && flat.lines >= kCurves, "VX_FLATTENPATH left curves or made no lines");
  bool flattened = true;
  for (auto _ : state) {
    VX_GSAVE(h);
    VX_FLATTENPATH(h);
    flattened = VX_CURRENTGSTACKPTR(h) == flatEnd && flattened;
    VX_GRESTORE(h);
  }
  bench::Require(flattened, "the path was not flattened");
  state.SetItemsProcessed(state.iterations() * kCurves);
  state.SetLabel(Label("curves of 20 units, flatness", flatness));
}

// Cairo flattening the same curves at a tolerance.
void BM_CairoFlatten(benchmark::State& state, double tolerance) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, tolerance);
  cairo_move_to(cr, 0, 0);
  for (int i = 0; i < kCurves; ++i) {
    CurvePoint p[4];
    ArchPoints(i * kArchSize, kArchSize, p);
    cairo_curve_to(cr, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
  }
  cairo_path_t* check = cairo_copy_path_flat(cr);
  bench::Require(check->status == CAIRO_STATUS_SUCCESS && check->num_data > 2 * kCurves,
                 "cairo_copy_path_flat made no lines");
  cairo_path_destroy(check);
  for (auto _ : state) {
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    benchmark::DoNotOptimize(flat->num_data);
    cairo_path_destroy(flat);
  }
  state.SetItemsProcessed(state.iterations() * kCurves);
  state.SetLabel(Label("curves of 20 units, tolerance", tolerance));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The largest distance between the engine's polyline of one of the benchmark's arches
// and the arch, at the flatness.
double EngineDeviation(double flatness) {
  Context c;
  VX_SETFLAT(c.handle(), flatness);
  CurvePoint p[4];
  ArchPoints(0, kArchSize, p);
  return bench::Deviation(p, bench::EnginePolyline(c.handle(), p));
}


// Each flatness of the engine beside Cairo at the tolerance of the same largest deviation.
std::vector<std::pair<std::string, std::string>> RegisterPathFlattening() {
  std::vector<std::pair<std::string, std::string>> pairs;
  CurvePoint arch[4];
  ArchPoints(0, kArchSize, arch);
  for (const double flatness : kPathFlatness) {
    const double tolerance = bench::MatchedCairoTolerance(arch, EngineDeviation(flatness));
    const std::string arg = std::to_string(static_cast<int>(flatness * 10));
    pairs.emplace_back("BM_FlattenPath/" + arg, "BM_CairoFlatten/matching/" + arg);
    benchmark::RegisterBenchmark(pairs.back().first.c_str(), BM_FlattenPath, flatness);
    benchmark::RegisterBenchmark(pairs.back().second.c_str(), BM_CairoFlatten, tolerance);
  }
  return pairs;
}

void AppendLines(int16_t ctx) {
  VX_NEWPATH(ctx);
  VX_MOVETO(ctx, 0, 0);
  for (int i = 1; i < 2520; ++i) VX_LINETO(ctx, i, i & 7);
}

void BM_PathAppendLines(benchmark::State& state) {
  Context c;
  AppendLines(c.handle());
  bench::Require(PathKinds(c.handle()).lines == 2519, "not every line was appended");
  for (auto _ : state) AppendLines(c.handle());
  state.SetItemsProcessed(state.iterations() * 2520);
}
BENCHMARK(BM_PathAppendLines);

void BM_PathAppendCurves(benchmark::State& state) {
  Context c;
  VX_ROTATE(c.handle(), 30, nullptr);
  BuildArches(c.handle(), kAppendedCurves, 5);
  bench::Require(PathKinds(c.handle()).curves == kAppendedCurves, "not every curve was appended");
  for (auto _ : state) BuildArches(c.handle(), kAppendedCurves, 5);
  state.SetItemsProcessed(state.iterations() * (kAppendedCurves + 1));
  state.SetLabel("under a rotated CTM");
}
BENCHMARK(BM_PathAppendCurves);

// ---- Accuracy ----------------------------------------------------------------------

void PrintAccuracy() {
  Context c;
  std::printf("\nLargest distance between an arch (0,0) (0,s) (s,s) (s,0) and its polyline, increment 1:\n");
  std::printf("%10s %10s %10s %14s %14s\n", "size", "flatness", "segments", "distance", "of the size");
  for (double size : {10.0, 100.0, 1000.0})
    for (double flatness : {12.5, 8.0, 2.0}) {
      VX_SETFLAT(c.handle(), flatness);
      CurvePoint p[4];
      ArchPoints(0, size, p);
      const std::vector<CurvePoint> line = bench::EnginePolyline(c.handle(), p);
      const double deviation = bench::Deviation(p, line);
      std::printf("%10.0f %10.1f %10zu %14.4f %13.3f%%\n", size, flatness, line.size() - 1, deviation,
                  100 * deviation / size);
    }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const auto pairs = RegisterPathFlattening();
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  PrintAccuracy();
  bench::PrintWorstRatio("flatten", reporter.ratios(pairs), "Cairo");
  return 0;
}
