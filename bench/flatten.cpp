// Curve flattening: curves per second (the engine and Cairo side by side), path appends
// per second, and how far the flattened polyline strays from the curve.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_context.h"
#include "report.h"
#include "vxcore.h"

namespace {

constexpr int kCurves = 800;
constexpr double kDefaultFlatness = 12.5;

struct Point {
  double x, y;
};

using bench::Context;

// An arch of span size: start and end on the x axis, handles straight up.
void ArchPoints(double x, double size, Point out[4]) {
  out[0] = {x, 0};
  out[1] = {x, size};
  out[2] = {x + size, size};
  out[3] = {x + size, 0};
}

void BuildArches(int16_t ctx, int count, double size) {
  VX_NEWPATH(ctx);
  VX_MOVETO(ctx, 0, 0);
  for (int i = 0; i < count; ++i) {
    Point p[4];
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

void BM_FlattenCurve(benchmark::State& state) {
  Context c;
  VX_SETFLAT(c.handle(), ArgOver(state, 10));
  Point p[4];
  ArchPoints(0, 100, p);
  double sink = 0;
  for (auto _ : state)
    VX_FLATTENCURVE(c.handle(), p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, Discard, &sink);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label("curves of 100 units, flatness", ArgOver(state, 10)));
}
BENCHMARK(BM_FlattenCurve)->Arg(1000)->Arg(125)->Arg(20);

// The path is saved, flattened in place and restored each time.
void BM_FlattenPath(benchmark::State& state) {
  Context c;
  VX_SETFLAT(c.handle(), ArgOver(state, 10));
  BuildArches(c.handle(), kCurves, 20);
  for (auto _ : state) {
    VX_GSAVE(c.handle());
    VX_FLATTENPATH(c.handle());
    benchmark::DoNotOptimize(VX_CURRENTGSTACKPTR(c.handle()));
    VX_GRESTORE(c.handle());
  }
  state.SetItemsProcessed(state.iterations() * kCurves);
  state.SetLabel(Label("curves of 20 units, flatness", ArgOver(state, 10)));
}
BENCHMARK(BM_FlattenPath)->Arg(125)->Arg(50);

// Cairo at two tolerances (the largest distance it allows between curve and polyline).
void BM_CairoFlatten(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, ArgOver(state, 100));
  cairo_move_to(cr, 0, 0);
  for (int i = 0; i < kCurves; ++i) {
    Point p[4];
    ArchPoints(i * 20.0, 20, p);
    cairo_curve_to(cr, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
  }
  for (auto _ : state) {
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    benchmark::DoNotOptimize(flat->num_data);
    cairo_path_destroy(flat);
  }
  state.SetItemsProcessed(state.iterations() * kCurves);
  state.SetLabel(Label("curves of 20 units, tolerance", ArgOver(state, 100)));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFlatten)->Arg(100)->Arg(10);

void BM_PathAppendLines(benchmark::State& state) {
  Context c;
  for (auto _ : state) {
    VX_NEWPATH(c.handle());
    VX_MOVETO(c.handle(), 0, 0);
    for (int i = 1; i < 2520; ++i) VX_LINETO(c.handle(), i, i & 7);
  }
  state.SetItemsProcessed(state.iterations() * 2520);
}
BENCHMARK(BM_PathAppendLines);

void BM_PathAppendCurves(benchmark::State& state) {
  Context c;
  VX_ROTATE(c.handle(), 30, nullptr);
  for (auto _ : state) BuildArches(c.handle(), kCurves, 5);
  state.SetItemsProcessed(state.iterations() * (kCurves + 1));
  state.SetLabel("under a rotated CTM");
}
BENCHMARK(BM_PathAppendCurves);

// ---- Accuracy ----------------------------------------------------------------------

Point Evaluate(const Point p[4], double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

double DistanceToSegment(Point q, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

void Collect(int16_t, double x, double y, void* data) { static_cast<std::vector<Point>*>(data)->push_back({x, y}); }

struct Accuracy {
  size_t segments;
  double deviation;
};

// The largest distance from the curve to the polyline the engine makes of it, with
// the default increment of 1 device unit, sampled at 20,000 parameters.
Accuracy MeasureAccuracy(int16_t ctx, double size, double flatness) {
  VX_SETFLAT(ctx, flatness);
  Point p[4];
  ArchPoints(0, size, p);
  std::vector<Point> line;
  VX_FLATTENCURVE(ctx, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, Collect, &line);
  double worst = 0;
  for (int i = 0; i <= 20000; ++i) {
    const Point q = Evaluate(p, i / 20000.0);
    double nearest = INFINITY;
    for (size_t k = 1; k < line.size(); ++k) nearest = std::fmin(nearest, DistanceToSegment(q, line[k - 1], line[k]));
    worst = std::fmax(worst, nearest);
  }
  return {line.size() - 1, worst};
}

void PrintAccuracy() {
  Context c;
  std::printf("\nLargest distance between an arch (0,0) (0,s) (s,s) (s,0) and its polyline, increment 1:\n");
  std::printf("%10s %10s %10s %14s %14s\n", "size", "flatness", "segments", "distance", "of the size");
  for (double size : {10.0, 100.0, 1000.0})
    for (double flatness : {12.5, 8.0, 2.0}) {
      const Accuracy a = MeasureAccuracy(c.handle(), size, flatness);
      std::printf("%10.0f %10.1f %10zu %14.4f %13.3f%%\n", size, flatness, a.segments, a.deviation,
                  100 * a.deviation / size);
    }
  std::printf("\n");
}

// Keeps the rate of the default flattening for the closing line.

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  PrintAccuracy();
  std::printf("flatten: %.2f Mcurves/s\n", reporter.rate("BM_FlattenPath/125") / 1e6);
  return 0;
}
