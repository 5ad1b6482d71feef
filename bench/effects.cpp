// The graded renderers beside Cairo drawing the same discs, rings and passes, aliased:
// Radial and Circle fills at 8, 64 and 255 graduations, a Radial stroke at 255, each at
// zoom 1 and 4. Both sides must have painted the same picture in outline (as much of
// it, in the same mean colour), checked outside the timed loops. The closing figure is our
// worst speed as a multiple of Cairo's.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine_context.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "framework/graded.h"
#include "plat/gdi.h"
#include "render/handlers.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "report.h"
#include "vxcore.h"

namespace {

using namespace editor;

constexpr double kSide = 100;  // the page and the box, in points
constexpr ColorSettings kRgbUnit{kModelRgb, kRangeUnit};
constexpr RgbColor kStart{0, 0, 1}, kEnd{1, 1, 0};  // the fills' and the stroke's two colours
constexpr double kBandWidth = 20;                  // the stroke's widest pass
constexpr double kRingRadius = 35;                 // the stroked circle

enum Kind { kRadialFill, kCircleFill, kRadialStroke };
const char* kKindNames[] = {"radial fill", "circle fill", "radial stroke"};

struct Case {
  Kind kind;
  int graduations;
  int zoom;
};

// 0..5 the fills (Radial, then Circle, at each count), 6 the stroke; 8 on at zoom 4.
Case CaseOf(int64_t v) {
  static constexpr int kGraduations[] = {8, 64, 255};
  const int64_t at = v % 8;
  const int zoom = v >= 8 ? 4 : 1;
  if (at == 6) return {kRadialStroke, 255, zoom};
  return {at < 3 ? kRadialFill : kCircleFill, kGraduations[at % 3], zoom};
}

std::string Label(const Case& c) {
  return std::string(kKindNames[c.kind]) + " G=" + std::to_string(c.graduations) + " zoom " + std::to_string(c.zoom);
}

std::array<uint8_t, 512> Block(const Case& c) {
  std::array<uint8_t, 512> block{};
  const auto color = [](const RgbColor& v) { return ColorStruct{v.red, v.green, v.blue, 0, kModelRgb, kRangeUnit}; };
  if (c.kind == kRadialStroke) {
    SetStrokeDefaults(3, block, kRgbUnit);
    WriteColor(block, 8, color(kStart));
    WriteColor(block, 42, color(kEnd));
    WriteReal(block, 70, kBandWidth);
    WriteWord(block, 76, static_cast<uint16_t>(c.graduations));
  } else {
    const int code = c.kind == kRadialFill ? 2 : 4;
    SetFillDefaults(code, block, kRgbUnit);
    const size_t start = code == 2 ? 2 : 30, end = code == 2 ? 30 : 58, g = code == 2 ? 58 : 86;
    WriteColor(block, start, color(kStart));
    WriteColor(block, end, color(kEnd));
    WriteWord(block, g, static_cast<uint16_t>(c.graduations));
  }
  return block;
}

// ---- Ours: the type's renderer on the page bitmap.
struct Ours {
  bench::Context context;
  BitmapSize size;
  PageBitmap bitmap;
  std::array<uint8_t, 512> block;
  Case c;
  explicit Ours(const Case& k)
      : size{static_cast<int>(kSide * k.zoom), static_cast<int>(kSide * k.zoom)}, bitmap(size), block(Block(k)), c(k) {
    SetUpPageDevice(context.handle(), size, 72 * k.zoom);
  }
  void draw() const {
    const RenderTarget target{context.handle(), bitmap.dc()};
    if (c.kind == kRadialStroke) {
      VX_NEWPATH(target.ctx);
      VX_ARC(target.ctx, kSide / 2, kSide / 2, kRingRadius, 0, 360);
      StrokeHandlers.Find(3)->render(target, true, block);
    } else {
      FillHandlers.Find(c.kind == kRadialFill ? 2 : 4)->render(target, CornersOfBox(0, 0, kSide, kSide), true, block);
    }
  }
  std::vector<uint32_t> picture() const {
    const auto surface = bitmap.pixels();
    std::vector<uint32_t> out;
    if (surface)
      for (plat::Pixel p : surface->pixels) out.push_back(p & 0xFFFFFFu);
    return out;
  }
};

// ---- Cairo: the same elements with the same stepping, colours and widths.
struct Theirs {
  cairo_surface_t* surface;
  cairo_t* cr;
  Case c;
  explicit Theirs(const Case& k)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kSide * k.zoom),
                                           static_cast<int>(kSide * k.zoom))),
        cr(cairo_create(surface)),
        c(k) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, 0, kSide * k.zoom);
    cairo_scale(cr, k.zoom, -k.zoom);  // points, y up
    cairo_set_source_rgb(cr, 1, 1, 1);  // white, as the page bitmap starts
    cairo_paint(cr);
  }
  ~Theirs() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void color(int i) const {
    const double t = static_cast<double>(i) / c.graduations;
    cairo_set_source_rgb(cr, kStart.red + t * (kEnd.red - kStart.red), kStart.green + t * (kEnd.green - kStart.green),
                         kStart.blue + t * (kEnd.blue - kStart.blue));
  }
  void draw() const {
    if (c.kind == kRadialStroke) {
      const auto widths = GradedSizes(kBandWidth, c.graduations, true);
      cairo_new_path(cr);
      cairo_arc(cr, kSide / 2, kSide / 2, kRingRadius, 0, 2 * M_PI);
      for (size_t i = 0; i < widths.size(); ++i) {
        color(static_cast<int>(i));
        cairo_set_line_width(cr, widths[i]);
        cairo_stroke_preserve(cr);
      }
      cairo_new_path(cr);
      return;
    }
    const double r = std::hypot(kSide, kSide) / 2;
    const auto radii = GradedSizes(r, c.graduations, false);
    if (c.kind == kCircleFill) {
      cairo_set_source_rgb(cr, 0, 0, 1);  // the default background, blue
      cairo_rectangle(cr, 0, 0, kSide, kSide);
      cairo_fill(cr);
      cairo_set_line_width(cr, 1);
    }
    for (size_t i = 0; i < radii.size(); ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, kSide / 2, kSide / 2, radii[i], 0, 2 * M_PI);
      color(static_cast<int>(i));
      if (c.kind == kRadialFill)
        cairo_fill(cr);
      else
        cairo_stroke(cr);
    }
  }
  std::vector<uint32_t> picture() const {
    cairo_surface_flush(surface);
    const int side = cairo_image_surface_get_width(surface), stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> out;
    for (int y = 0; y < side; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + y * stride);
      for (int x = 0; x < side; ++x) out.push_back(row[x] & 0xFFFFFFu);
    }
    return out;
  }
};

// The mean of each channel and the share of painted (not white) pixels.
struct Summary {
  std::array<double, 3> mean{};
  double painted = 0;
};

Summary Summarise(const std::vector<uint32_t>& picture) {
  Summary s;
  for (const uint32_t p : picture) {
    for (int i = 0; i < 3; ++i) s.mean[static_cast<size_t>(i)] += (p >> (8 * i)) & 0xFF;
    if (p != 0xFFFFFFu) s.painted += 1;
  }
  const double n = std::max<double>(1, static_cast<double>(picture.size()));
  for (double& m : s.mean) m /= n;
  s.painted /= n;
  return s;
}

// Both painted about as much, in about the same colours: one-pixel rings of the two
// aliased rasterisers overlap differently, so the means may part by a few levels.
bool SamePicture(const Case& c) {
  Ours ours(c);
  Theirs theirs(c);
  ours.draw();
  theirs.draw();
  const Summary a = Summarise(ours.picture()), b = Summarise(theirs.picture());
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a.mean[i] - b.mean[i]) > 16) return false;
  return a.painted > 0.1 && std::abs(a.painted - b.painted) < 0.02;
}

void BM_Ours(benchmark::State& state) {
  const Case c = CaseOf(state.range(0));
  const Ours ours(c);
  for (auto _ : state) ours.draw();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label(c));
  if (!SamePicture(c)) state.SkipWithError("the renderer and Cairo painted different pictures");
}

void BM_Cairo(benchmark::State& state) {
  const Case c = CaseOf(state.range(0));
  const Theirs theirs(c);
  for (auto _ : state) theirs.draw();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label(c));
  if (!SamePicture(c)) state.SkipWithError("the renderer and Cairo painted different pictures");
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int v : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}) b->Arg(v);
}

BENCHMARK(BM_Ours)->Apply(Cases);
BENCHMARK(BM_Cairo)->Apply(Cases);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  bool any = false;
  for (int v : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}) {
    const std::string arg = "/" + std::to_string(v);
    const double ours = reporter.rate("BM_Ours" + arg), cairo = reporter.rate("BM_Cairo" + arg);
    if (ours > 0 && cairo > 0) {
      worst = any ? std::min(worst, ours / cairo) : ours / cairo;
      any = true;
    }
  }
  std::printf("effects: %.2f x\n", worst);
  return 0;
}
