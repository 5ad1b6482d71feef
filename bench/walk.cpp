// The walk along a long path: segments per second of VX_PATHDISTANCE and of
// VX_TANGENTATPTINPATH with a client placing something every few units, and Cairo
// alongside doing the same walk over its own flattened path (save, translate, rotate
// and restore at each point, as text on a path is written with Cairo; Cairo's save
// does not hold the path, so it is kept rather than cleared).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine_context.h"
#include "report.h"
#include "vxcore.h"

namespace {

constexpr int kCurves = 800;
constexpr double kArch = 100;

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

void Finish(benchmark::State& state, int64_t segments, int64_t calls, const std::string& label) {
  state.SetItemsProcessed(state.iterations() * segments);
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

// Arguments: flatness × 10, the client's step.
void BM_Walk(benchmark::State& state) {
  Context c;
  BuildEngineWave(c.handle(), Tenths(state));
  const int64_t segments = EngineSegments(c.handle());
  Client client{static_cast<double>(state.range(1))};
  for (auto _ : state) VX_TANGENTATPTINPATH(c.handle(), 0, 1, Place, reinterpret_cast<intptr_t>(&client));
  Finish(state, segments, client.calls / static_cast<int64_t>(state.iterations()),
         Label("flatness", Tenths(state)) + Label(", a call every", client.step));
}
BENCHMARK(BM_Walk)->Args({125, 10})->Args({20, 10})->Args({125, 1});

// Cairo's flattened path walked the same way; argument: tolerance × 10, the step.
void BM_CairoWalk(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, Tenths(state));
  BuildWave([&](double x, double y) { cairo_move_to(cr, x, y); },
            [&](double x1, double y1, double x2, double y2, double x3, double y3) {
              cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
            });
  const double step = static_cast<double>(state.range(1));
  int64_t segments = 0, calls = 0;
  for (auto _ : state) {
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    double walked = 0, target = 0, lastX = 0, lastY = 0;
    segments = calls = 0;
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
      const cairo_path_data_t& d = flat->data[i];
      const double x = flat->data[i + 1].point.x, y = flat->data[i + 1].point.y;
      if (d.header.type == CAIRO_PATH_LINE_TO) {
        ++segments;
        const double dx = x - lastX, dy = y - lastY, length = std::sqrt(dx * dx + dy * dy);
        while (walked + length > target) {
          const double r = (target - walked) / length;
          cairo_save(cr);
          cairo_translate(cr, lastX + dx * r, lastY + dy * r);
          cairo_rotate(cr, std::atan2(dy, dx));
          cairo_restore(cr);
          ++calls;
          target += step;
        }
        walked += length;
      }
      lastX = x;
      lastY = y;
    }
    cairo_path_destroy(flat);
  }
  Finish(state, segments, calls, Label("Cairo, tolerance", Tenths(state)) + Label(", a call every", step));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoWalk)->Args({1, 10})->Args({10, 10})->Args({1, 1});

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  std::printf("walk: %.2f Msegments/s\n", reporter.rate("BM_Walk/125/10") / 1e6);
  return 0;
}
