// The walk along a long path: VX_PATHDISTANCE, and walks per second of
// VX_TANGENTATPTINPATH with a client placing something every few units beside Cairo
// doing the same walk over its own flattened path at the tolerance that strays as far
// from the curves (save, translate, rotate and restore at each point, as text on a path
// is written with Cairo; Cairo's save does not hold the path, so it is kept rather
// than cleared).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine_context.h"
#include "matched_tolerance.h"
#include "report.h"
#include "vxcore.h"

namespace {

constexpr int kCurves = 800;
constexpr double kArch = 100;
// The shape of every arch of the wave (those going down are its mirror image).
constexpr bench::Cubic kWaveArch = {{0, 0}, {0, kArch}, {kArch, kArch}, {kArch, 0}};

using bench::Context;

// A wave of arches of kArch units: 800 curves, 80,000 units long.
template <class MoveTo, class CurveTo>
void BuildWave(MoveTo&& moveTo, CurveTo&& curveTo) {
  moveTo(0.0, 0.0);
  for (int i = 0; i < kCurves; ++i) {
    const double x = i * kArch, up = i % 2 == 0 ? kArch : -kArch;
    curveTo(x, up, x + kArch, up, x + kArch, 0.0);
  }
}

void BuildEngineWave(int16_t ctx, double flatness) {
  VX_SETFLAT(ctx, flatness);
  VX_NEWPATH(ctx);
  BuildWave([&](double x, double y) { VX_MOVETO(ctx, x, y); },
            [&](double x1, double y1, double x2, double y2, double x3, double y3) {
              VX_CURVETO(ctx, x1, y1, x2, y2, x3, y3);
            });
}

void Count(int16_t, double, double, void* data) { ++*static_cast<int64_t*>(data); }

// The number of segments the engine flattens the wave into (identity CTM): one for
// each point of each curve after its start.
int64_t EngineSegments(int16_t ctx) {
  int64_t points = 0;
  BuildWave([](double, double) {},
            [&](double x1, double y1, double x2, double y2, double x3, double y3) {
              VX_FLATTENCURVE(ctx, x3 - kArch, 0, x1, y1, x2, y2, x3, y3, Count, &points);
              --points;
            });
  return points;
}

std::string Label(const char* what, double value) {
  char text[80];
  std::snprintf(text, sizeof text, "%s %g", what, value);
  return text;
}

// The benchmark's argument over 10.
double Tenths(const benchmark::State& state) { return static_cast<double>(state.range(0)) / 10; }

// Rates in walks per second; the segments and the calls of one walk beside them.
void Finish(benchmark::State& state, int64_t segments, int64_t calls, const std::string& label) {
  state.SetItemsProcessed(state.iterations());
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations() * calls),
                                                 benchmark::Counter::kIsRate);
  state.SetLabel(label);
}

void BM_PathDistance(benchmark::State& state) {
  Context c;
  BuildEngineWave(c.handle(), Tenths(state));
  const int64_t segments = EngineSegments(c.handle());
  double length = 0;
  VX_PATHDISTANCE(c.handle(), &length);
  bench::Require(length > kCurves * kArch, "VX_PATHDISTANCE measured less than the wave's span");
  for (auto _ : state) {
    VX_PATHDISTANCE(c.handle(), &length);
    benchmark::DoNotOptimize(length);
  }
  Finish(state, segments, 0, Label("flatness", Tenths(state)));
}
BENCHMARK(BM_PathDistance)->Arg(125)->Arg(20);

struct Client {
  double step;
  int64_t calls = 0;
};

void Place(int16_t, double* distance, int16_t*, double, double, double, intptr_t data) {
  auto& client = *reinterpret_cast<Client*>(data);
  ++client.calls;
  *distance += client.step;
}

// The calls a walk of the wave makes at the step: one at every multiple of it.
int64_t ExpectedCalls(int16_t ctx, double step) {
  double length = 0;
  VX_PATHDISTANCE(ctx, &length);
  return static_cast<int64_t>(length / step) + 1;
}

void BM_Walk(benchmark::State& state, double flatness, double step) {
  Context c;
  BuildEngineWave(c.handle(), flatness);
  const int64_t segments = EngineSegments(c.handle());
  Client client{step};
  VX_TANGENTATPTINPATH(c.handle(), 0, 1, Place, reinterpret_cast<intptr_t>(&client));
  const int64_t calls = client.calls;
  bench::Require(std::llabs(calls - ExpectedCalls(c.handle(), step)) <= 1, "the walk did not reach the path's end");
  for (auto _ : state) VX_TANGENTATPTINPATH(c.handle(), 0, 1, Place, reinterpret_cast<intptr_t>(&client));
  Finish(state, segments, calls, Label("flatness", flatness) + Label(", a call every", step));
}

struct CairoWalk {
  int64_t segments = 0, calls = 0;
  double walked = 0;
};

// Cairo's flattened path walked the same way.
CairoWalk WalkCairoPath(cairo_t* cr, double step) {
  CairoWalk walk;
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  double target = 0, lastX = 0, lastY = 0;
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const cairo_path_data_t& d = flat->data[i];
    const double x = flat->data[i + 1].point.x, y = flat->data[i + 1].point.y;
    if (d.header.type == CAIRO_PATH_LINE_TO) {
      ++walk.segments;
      const double dx = x - lastX, dy = y - lastY, length = std::sqrt(dx * dx + dy * dy);
      while (walk.walked + length > target) {
        const double r = (target - walk.walked) / length;
        cairo_save(cr);
        cairo_translate(cr, lastX + dx * r, lastY + dy * r);
        cairo_rotate(cr, std::atan2(dy, dx));
        cairo_restore(cr);
        ++walk.calls;
        target += step;
      }
      walk.walked += length;
    }
    lastX = x;
    lastY = y;
  }
  cairo_path_destroy(flat);
  return walk;
}

void BM_CairoWalk(benchmark::State& state, double tolerance, double step) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, tolerance);
  BuildWave([&](double x, double y) { cairo_move_to(cr, x, y); },
            [&](double x1, double y1, double x2, double y2, double x3, double y3) {
              cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
            });
  const CairoWalk once = WalkCairoPath(cr, step);
  bench::Require(once.walked > kCurves * kArch && once.calls >= static_cast<int64_t>(once.walked / step),
                 "Cairo's walk did not reach the path's end");
  for (auto _ : state) benchmark::DoNotOptimize(WalkCairoPath(cr, step));
  Finish(state, once.segments, once.calls, Label("Cairo, tolerance", tolerance) + Label(", a call every", step));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The largest distance between the engine's polyline of a wave's arch and the arch.
double EngineDeviation(double flatness) {
  Context c;
  VX_SETFLAT(c.handle(), flatness);
  return bench::Deviation(kWaveArch, bench::EnginePolyline(c.handle(), kWaveArch));
}

// Each walk of the engine (flatness, step) beside Cairo's at the tolerance of the same
// largest deviation.
std::vector<std::pair<std::string, std::string>> RegisterWalks() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [flatness, step] : {std::pair{12.5, 10.0}, {2.0, 10.0}, {12.5, 1.0}}) {
    const double tolerance = bench::MatchedCairoTolerance(kWaveArch, EngineDeviation(flatness));
    const std::string args =
        std::to_string(static_cast<int>(flatness * 10)) + "/" + std::to_string(static_cast<int>(step));
    pairs.emplace_back("BM_Walk/" + args, "BM_CairoWalk/matching/" + args);
    benchmark::RegisterBenchmark(pairs.back().first.c_str(), BM_Walk, flatness, step);
    benchmark::RegisterBenchmark(pairs.back().second.c_str(), BM_CairoWalk, tolerance, step);
  }
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  const auto pairs = RegisterWalks();
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  bench::PrintWorstRatio("walk", reporter.ratios(pairs), "Cairo");
  return 0;
}
