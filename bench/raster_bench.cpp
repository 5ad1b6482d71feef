// Polygon filling and wide-line stroking: our GDI against Cairo's image surface, on the
// same seeded shapes, aliased and with Cairo's default antialiasing, in turns.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cairo_pixels.h"
#include "plat/gdi.h"
#include "report.h"

namespace {

// Each case pairs a shape family with a size and draws one cached list of 200 shapes on three
// canvases: one of the project's own GDI and two of Cairo. SideBySide first draws every canvas
// once and checks what was painted, then times the three draws separately inside each iteration
// and leaves the rates as counters. Collector copies those counters out under the case's name
// while the runs are reported. After the run, main looks them up by the same name, so registration
// and table must build their names alike.
constexpr int kCanvasWidth = 512, kCanvasHeight = 600;
constexpr int kShapesPerRun = 200;
const int kSizes[] = {8, 16, 32, 64, 128, 256};

// The numeric value of each family goes into the cache key and the random seed, so reordering
// these names changes the shapes that are drawn.
enum class Family { Rect, RotatedRect, Polygon10, Polygon20, Polygon40, Stroke };
struct FamilyInfo {
  Family family;
  const char* name;
  int fillMode;  // ALTERNATE, WINDING, or 0 for strokes
};
// The entries must outlive the run, because the registered benchmarks keep pointers to them. Each
// random polygon family appears twice, once per fill rule: its edges cross, so the two rules can
// fill different areas of the same outline.
const FamilyInfo kFamilies[] = {
    {Family::Rect, "rect", plat::WINDING},           {Family::RotatedRect, "rotated-rect", plat::WINDING},
    {Family::Polygon10, "poly10-alt", plat::ALTERNATE}, {Family::Polygon10, "poly10-wind", plat::WINDING},
    {Family::Polygon20, "poly20-alt", plat::ALTERNATE}, {Family::Polygon20, "poly20-wind", plat::WINDING},
    {Family::Polygon40, "poly40-alt", plat::ALTERNATE}, {Family::Polygon40, "poly40-wind", plat::WINDING},
    {Family::Stroke, "stroke10", 0},
};

using Shape = std::vector<plat::POINT>;

// Integer division makes the pen grow in steps: sizes 8 and 16 give 2, size 32 gives 3 and size
// 256 gives 10. Both engines take their width from here, which the coverage check on strokes
// relies on.
int PenWidth(int size) { return 2 + size / 32; }

Shape MakeShape(Family family, int size, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The corner is drawn from the canvas less the size, so the shape's square fits inside: at size
  // 256, x0 stays below 256 and y0 below 344. No engine is then timed on clipped shapes.
  const double x0 = unit(rng) * (kCanvasWidth - size), y0 = unit(rng) * (kCanvasHeight - size);
  const auto point = [](double x, double y) {
    return plat::POINT{static_cast<plat::LONG>(std::lround(x)), static_cast<plat::LONG>(std::lround(y))};
  };
  Shape s;
  switch (family) {
    case Family::Rect: {
      const double w = size * (0.5 + unit(rng) / 2), h = size * (0.5 + unit(rng) / 2);
      s = {point(x0, y0), point(x0 + w, y0), point(x0 + w, y0 + h), point(x0, y0 + h)};
      break;
    }
    case Family::RotatedRect: {
      // Dividing by 1.5 keeps the turned rectangle inside its square. At size 256 the sides are at
      // most about 171, so a corner lies at most about 121 from the centre, less than the 128
      // available at any angle.
      const double w = size * (0.5 + unit(rng) / 2) / 1.5, h = size * (0.5 + unit(rng) / 2) / 1.5;
      const double a = unit(rng) * 3.14159265, c = std::cos(a), sn = std::sin(a);
      const double cx = x0 + size / 2.0, cy = y0 + size / 2.0;
      for (const auto& [u, v] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}})
        s.push_back(point(cx + (u * c - v * sn) / 2, cy + (u * sn + v * c) / 2));
      break;
    }
    // The random polygons and the stroke share this branch. A stroke takes ten points, which are
    // later joined as an open line instead of a filled outline.
    default: {
      const int n = family == Family::Polygon10 ? 10 : family == Family::Polygon20 ? 20 : family == Family::Stroke ? 10 : 40;
      for (int i = 0; i < n; ++i) s.push_back(point(x0 + unit(rng) * size, y0 + unit(rng) * size));
    }
  }
  return s;
}

const std::vector<Shape>& Shapes(const FamilyInfo& f, int size) {
  // The key leaves out the fill rule, so the alternate and winding cases of a polygon draw
  // identical shapes. References into a std::map survive later insertions, so a list handed out
  // earlier stays valid.
  static std::map<std::pair<int, int>, std::vector<Shape>> cache;
  std::vector<Shape>& shapes = cache[{static_cast<int>(f.family), size}];
  if (shapes.empty()) {
    // The seed depends only on family and size, for example 2064 for Polygon10 at 64. A case
    // therefore gets the same shapes whatever was run before it or filtered out.
    std::mt19937 rng(static_cast<unsigned>(1000 * static_cast<int>(f.family) + size));
    for (int i = 0; i < kShapesPerRun; ++i) shapes.push_back(MakeShape(f.family, size, rng));
  }
  return shapes;
}

// Our GDI drawing into a 24-bit bitmap through a memory DC.
struct OursCanvas {
  // The members are initialised in this order, which matters: the selections need the device
  // context, brush and pen to exist already.
  plat::MemoryBitmap memory;
  plat::HDC dc;
  plat::HGDIOBJ brush, pen, oldBrush, oldPen;
  bool fill;

  OursCanvas(const FamilyInfo& f, int size)
      : memory(plat::HDC{}, kCanvasWidth, kCanvasHeight, 24),
        dc(memory.dc()),
        brush(plat::CreateSolidBrush(plat::RGB(200, 30, 60))),
        pen(f.fillMode ? plat::GetStockObject(plat::NULL_PEN)
                       : plat::CreatePen(plat::PS_SOLID, PenWidth(size), plat::RGB(20, 90, 200))),
        oldBrush(plat::SelectObject(dc, brush)),
        oldPen(plat::SelectObject(dc, pen)),
        fill(f.fillMode != 0) {
    if (fill) plat::SetPolyFillMode(dc, f.fillMode);
  }
  // The old pen and brush go back first, so that neither object is still selected in the device
  // context when it is deleted.
  ~OursCanvas() {
    plat::SelectObject(dc, oldPen);
    plat::SelectObject(dc, oldBrush);
    plat::DeleteObject(pen);
    plat::DeleteObject(brush);
  }
  OursCanvas(const OursCanvas&) = delete;
  OursCanvas& operator=(const OursCanvas&) = delete;

  void draw(const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) {
      if (fill)
        plat::Polygon(dc, s.data(), static_cast<int>(s.size()));
      else
        plat::Polyline(dc, s.data(), static_cast<int>(s.size()));
    }
  }
  // How many pixels are no longer the bitmap's first black.
  long covered() const {
    // This makes one GetPixel call for each of 307,200 pixels, so it belongs outside the timed
    // loop.
    long n = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
      for (int x = 0; x < kCanvasWidth; ++x) n += plat::GetPixel(dc, x, y) != plat::RGB(0, 0, 0);
    return n;
  }
};

// Cairo drawing the same shapes on an RGB24 image surface.
struct CairoCanvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  // This is a reference, so the family passed in must outlive the canvas; the entries of kFamilies
  // do.
  const FamilyInfo& family;

  CairoCanvas(const FamilyInfo& f, int size, cairo_antialias_t antialias)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCanvasWidth, kCanvasHeight)),
        cr(cairo_create(surface)),
        family(f) {
    cairo_set_antialias(cr, antialias);
    // A stroke's fill mode of 0 ends up as the winding rule here, which has no effect because
    // strokes are never filled.
    cairo_set_fill_rule(cr, f.fillMode == plat::ALTERNATE ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, PenWidth(size));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.25);
  }
  ~CairoCanvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void draw(const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) {
      if (family.family == Family::Rect) {
        // Corners 0 and 2 are opposite, so their difference gives width and height. Rectangles
        // thus reach Cairo through its own rectangle call.
        cairo_rectangle(cr, s[0].x, s[0].y, s[2].x - s[0].x, s[2].y - s[0].y);
      } else {
        // The outline is left open on purpose for both uses: cairo_fill closes it by itself, while
        // cairo_stroke must leave the ends unjoined to match Polyline. Both calls also clear the
        // path, so each shape starts afresh.
        cairo_move_to(cr, s[0].x, s[0].y);
        for (size_t i = 1; i < s.size(); ++i) cairo_line_to(cr, s[i].x, s[i].y);
      }
      if (family.fillMode) {
        cairo_fill(cr);
      } else {
        cairo_stroke(cr);
      }
    }
    // The flush is part of the draw, so any drawing still pending is counted in Cairo's time.
    cairo_surface_flush(surface);
  }
  // How many pixels are no longer the surface's first black; 0 when Cairo reports an error.
  long covered() const {
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? bench::CairoPixelsOtherThan(surface, 0) : 0;
  }
};

const char* const kEngines[] = {"ours", "cairo-aliased", "cairo-default"};

// The three engines take turns on every iteration, so that load from elsewhere on the
// machine falls on all of them alike; each one's time is kept apart.
void SideBySide(benchmark::State& state, const FamilyInfo* f, int size) {
  const std::vector<Shape>& shapes = Shapes(*f, size);
  OursCanvas ours(*f, size);
  CairoCanvas aliased(*f, size, CAIRO_ANTIALIAS_NONE), smooth(*f, size, CAIRO_ANTIALIAS_DEFAULT);
  // These untimed draws supply the pixels for the checks below and also let each engine do its
  // first-use work before the clock starts.
  ours.draw(shapes);
  aliased.draw(shapes);
  smooth.draw(shapes);
  const std::string name = std::string(f->name) + " " + std::to_string(size);
  bench::Require(ours.covered() > 0 && aliased.covered() > 0 && smooth.covered() > 0,
                 "a canvas painted nothing: " + name);
  // Lines of the same width with round joins and caps, both aliased, cover the same
  // pixels but for their edges' rounding (within 8 % over the sizes).
  const double coverage = static_cast<double>(ours.covered()) / static_cast<double>(aliased.covered());
  // Only strokes are compared by area. With 9,500 pixels of ours against 10,000 of Cairo's the
  // ratio is 0.95 and passes; 8,900 would fail.
  bench::Require(f->fillMode != 0 || (coverage > 0.9 && coverage < 1.1),
                 "the strokes do not cover what Cairo's cover: " + name + " " + std::to_string(coverage));
  double seconds[3] = {0, 0, 0};
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    // Each reading ends one engine's span and starts the next one's. The benchmark's own time
    // covers all three together, so only the counters tell the engines apart.
    const Clock::time_point t0 = Clock::now();
    ours.draw(shapes);
    const Clock::time_point t1 = Clock::now();
    aliased.draw(shapes);
    const Clock::time_point t2 = Clock::now();
    smooth.draw(shapes);
    const Clock::time_point t3 = Clock::now();
    seconds[0] += std::chrono::duration<double>(t1 - t0).count();
    seconds[1] += std::chrono::duration<double>(t2 - t1).count();
    seconds[2] += std::chrono::duration<double>(t3 - t2).count();
    benchmark::ClobberMemory();
  }
  const double shapesDrawn = static_cast<double>(state.iterations()) * kShapesPerRun;
  // This gives shapes per millisecond: 100 iterations are 20,000 shapes, and if an engine spent
  // 0.5 s on them its figure is 40.
  for (int e = 0; e < 3; ++e) state.counters[kEngines[e]] = shapesDrawn / (seconds[e] * 1000.0);
}

void RegisterAll() {
  // The loop variable must stay a reference, since its address is kept until the benchmarks run; a
  // copy would be gone by then.
  for (const FamilyInfo& f : kFamilies)
    for (const int size : kSizes)
      benchmark::RegisterBenchmark((std::string(f.name) + "/" + std::to_string(size)).c_str(), SideBySide, &f, size)
          ->MinTime(0.3);
}

// Keeps the shapes-per-millisecond figures of every run.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      for (int e = 0; e < 3; ++e) {
        const auto it = run.counters.find(kEngines[e]);
        // function_name is the registered name without the minimum-time suffix the library appends
        // to the full name, so "rect/8" can be found again in main.
        if (it != run.counters.end()) rates[run.run_name.function_name][e] = it->second.value;
      }
  }
  std::map<std::string, std::array<double, 3>> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("%-14s %5s %14s %14s %8s %14s %8s\n", "shape", "size", "ours/ms", "cairo-alias/ms", "ratio",
              "cairo-aa/ms", "ratio");
  std::vector<double> ratios;
  for (const FamilyInfo& f : kFamilies)
    for (const int size : kSizes) {
      const auto [ours, aliased, smooth] = collector.rates[std::string(f.name) + "/" + std::to_string(size)];
      // A case left out by a filter has no entry, and the lookup creates one filled with zeros.
      // Skipping it avoids a division by zero and keeps it out of the smallest ratio.
      if (ours == 0 || aliased == 0 || smooth == 0) continue;
      std::printf("%-14s %5d %14.1f %14.1f %8.2f %14.1f %8.2f\n", f.name, size, ours, aliased, ours / aliased,
                  smooth, ours / smooth);
      // Only the ratio to aliased Cairo is collected; the antialiased one is printed but does not
      // affect the closing figure.
      ratios.push_back(ours / aliased);
    }
  std::printf("(ratio: our shapes per millisecond over Cairo's; the last line is the smallest ratio to Cairo "
              "aliased over every case)\n");
  bench::PrintWorstRatio("raster", ratios, "Cairo");
  benchmark::Shutdown();
  return 0;
}
