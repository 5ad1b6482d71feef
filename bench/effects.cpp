// The graded renderers beside Cairo drawing the same discs, rings and passes, aliased:
// Radial and Circle fills at 8, 64 and 255 graduations, a Radial stroke at 255, each at
// zoom 1 and 4; and the text effects beside Cairo setting the same glyphs along the same
// path: a 254-character Headline with a radial fill under Clip To Char, and a Spiral of
// 255 turns. Both sides must have painted the same picture in outline (as much of it,
// in the same mean colour), checked outside the timed loops. The closing figure is our
// worst time as a ratio to Cairo's.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "effects/box_effects.h"
#include "engine_context.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "framework/graded.h"
#include "plat/gdi.h"
#include "render/handlers.h"
#include "render/object_render.h"
#include "render/object_path.h"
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

// The pixels of both sides, 0x00RRGGBB, top row first.
std::vector<uint32_t> BitmapPixels(const PageBitmap& bitmap) {
  const auto surface = bitmap.pixels();
  std::vector<uint32_t> out;
  if (surface)
    for (plat::Pixel p : surface->pixels) out.push_back(p & 0xFFFFFFu);
  return out;
}

std::vector<uint32_t> CairoPixels(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + y * stride);
    for (int x = 0; x < w; ++x) out.push_back(row[x] & 0xFFFFFFu);
  }
  return out;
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
  std::vector<uint32_t> picture() const { return BitmapPixels(bitmap); }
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
  std::vector<uint32_t> picture() const { return CairoPixels(surface); }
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

// Both sides drawn once: painted more than least, as much within tolerance and in
// about the same colours.
template <typename A, typename B, typename Kind>
bool SameInk(const Kind& kind, double least, double tolerance) {
  A ours(kind);
  B theirs(kind);
  ours.draw();
  theirs.draw();
  const Summary a = Summarise(ours.picture()), b = Summarise(theirs.picture());
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a.mean[i] - b.mean[i]) > 16) return false;
  return a.painted > least && std::abs(a.painted - b.painted) < tolerance;
}

// One-pixel rings of the two aliased rasterisers overlap differently, so the means may
// part by a few levels.
bool SamePicture(const Case& c) { return SameInk<Ours, Theirs>(c, 0.1, 0.02); }

void BM_Ours(benchmark::State& state) {
  const Case c = CaseOf(state.range(0));
  const Ours ours(c);
  for (auto _ : state) ours.draw();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label(c));
  bench::Require(SamePicture(c), "the renderer and Cairo painted different pictures");
}

void BM_Cairo(benchmark::State& state) {
  const Case c = CaseOf(state.range(0));
  const Theirs theirs(c);
  for (auto _ : state) theirs.draw();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label(c));
  bench::Require(SamePicture(c), "the renderer and Cairo painted different pictures");
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int v : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}) b->Arg(v);
}

BENCHMARK(BM_Ours)->Apply(Cases);
BENCHMARK(BM_Cairo)->Apply(Cases);

// ---- The text effects.
enum TextKind { kHeadline, kSpiral };
const char* kTextNames[] = {"headline 254 characters, radial fill, Clip To Char", "spiral 255 turns, solid fill"};
constexpr const char* kFont = "Liberation Sans";
constexpr double kTextPageWidth = 1000, kTextPageHeight = 600;
// The headline's path, a curve across the page; the spiral's box.
constexpr double kCurve[8] = {20, 300, 300, 560, 700, 40, 980, 300};
constexpr double kBoxOrigin = 220, kBoxSide = 560;
// The headline's glyphs are a few points high: at 216 dpi they have pixels enough to
// compare.
int ZoomOf(TextKind kind) { return kind == kHeadline ? 3 : 1; }

std::string HeadlineText() {
  std::string text;
  while (text.size() < 254) text += "Glyphora sets headlines along paths. ";
  text.resize(254);
  return text;
}

ObjectRecord TextObject(TextKind kind) {
  ObjectRecord object;
  PathBlock& path = object.path;
  if (kind == kHeadline) {
    path.kind = kPlainPath;
    path.count = 2;
    path.segment(1) = MakeSegment(kMoveTo, {kCurve[0], kCurve[1]});
    path.segment(2) = MakeSegment(kCurveTo, {kCurve[2], kCurve[3]}, {kCurve[4], kCurve[5]}, {kCurve[6], kCurve[7]});
  } else {
    path.kind = kSquarePath;
    path.count = kBoxSegments;
    const Point o{kBoxOrigin, 20};
    path.segment(1) = MakeSegment(kMoveTo, o);
    path.segment(2) = MakeSegment(kLineTo, {o.x + kBoxSide, o.y});
    path.segment(3) = MakeSegment(kLineTo, {o.x + kBoxSide, o.y + kBoxSide});
    path.segment(4) = MakeSegment(kLineTo, {o.x, o.y + kBoxSide});
    path.segment(5) = MakeSegment(kClosePath);
    path.frame.origin = o;
    path.frame.width = path.frame.height = kBoxSide;
  }
  object.effectType = kind == kHeadline ? 1 : 4;
  SetEffectDefaults(object.effectType, object.effect, EffectDefaultsInput{kFont, true});
  if (kind == kHeadline) WriteText(object.effect, 290, HeadlineText());
  if (kind == kSpiral) WriteReal(object.effect, 615, 255);
  object.fillType = kind == kHeadline ? 2 : 1;
  SetFillDefaults(object.fillType, object.fill, kRgbUnit);
  return object;
}

struct OursText {
  bench::Context context;
  BitmapSize size;
  PageBitmap bitmap;
  ObjectRecord object;
  explicit OursText(TextKind kind)
      : size{static_cast<int>(kTextPageWidth) * ZoomOf(kind), static_cast<int>(kTextPageHeight) * ZoomOf(kind)},
        bitmap(size),
        object(TextObject(kind)) {
    SetUpPageDevice(context.handle(), size, 72 * ZoomOf(kind));
  }
  void draw() const { RenderObject(RenderTarget{context.handle(), bitmap.dc()}, object, nullptr); }
  std::vector<uint32_t> picture() const { return BitmapPixels(bitmap); }
};

// Cairo with the same font, the same path flattened by Cairo, the same walk and spiral,
// the glyphs upright in y-up points.
struct CairoText {
  cairo_surface_t* surface;
  cairo_t* cr;
  TextKind kind;
  std::string text;
  explicit CairoText(TextKind k)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kTextPageWidth) * ZoomOf(k),
                                           static_cast<int>(kTextPageHeight) * ZoomOf(k))),
        cr(cairo_create(surface)),
        kind(k),
        text(k == kHeadline ? HeadlineText() : "Enter Text ") {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, 0, kTextPageHeight * ZoomOf(k));
    cairo_scale(cr, ZoomOf(k), -ZoomOf(k));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
  }
  ~CairoText() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void setSize(double size) const {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, size, -size);  // glyphs upright in y-up space
    cairo_set_font_matrix(cr, &m);
  }
  double advance(char c) const {
    const char one[2] = {c, 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, one, &e);
    return e.x_advance;
  }
  void glyphPath(char c, double x) const {
    const char one[2] = {c, 0};
    cairo_new_path(cr);
    cairo_move_to(cr, x, 0);
    cairo_text_path(cr, one);
  }
  // The glyph's own rings: 8 discs from blue to white over its box.
  void radialGlyph() const {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_clip(cr);
    const double r = std::hypot(x2 - x1, y2 - y1) / 2;
    const auto radii = GradedSizes(r, 8, false);
    for (size_t i = 0; i < radii.size(); ++i) {
      const double t = static_cast<double>(i) / 8;
      cairo_set_source_rgb(cr, t, t, 1);
      cairo_new_path(cr);
      cairo_arc(cr, (x1 + x2) / 2, (y1 + y2) / 2, radii[i], 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_reset_clip(cr);
  }
  void drawHeadline() const {
    cairo_new_path(cr);
    cairo_move_to(cr, kCurve[0], kCurve[1]);
    cairo_curve_to(cr, kCurve[2], kCurve[3], kCurve[4], kCurve[5], kCurve[6], kCurve[7]);
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    std::vector<PagePoint> points;
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length)
      if (flat->data[i].header.type != CAIRO_PATH_CLOSE_PATH) points.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
    cairo_path_destroy(flat);
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += PointDistance(points[i - 1], points[i]);
    setSize(1000);  // measured at 1000 units per em, as the engine measures
    double width = 0;
    for (char c : text) width += advance(c);
    setSize(1000 * length / width);
    // The walk: glyph centres spaced by the two neighbouring half widths.
    size_t segment = 1, glyph = 0;
    double before = 0, target = advance(text[0]) / 2;
    while (glyph < text.size() && segment < points.size()) {
      const double piece = PointDistance(points[segment - 1], points[segment]);
      if (before + piece <= target) {
        before += piece, ++segment;
        continue;
      }
      const PagePoint at = PointToward(points[segment - 1], points[segment], target - before);
      const double w = advance(text[glyph]);
      cairo_save(cr);
      cairo_translate(cr, at.x, at.y);
      cairo_rotate(cr, std::atan2(points[segment].y - points[segment - 1].y, points[segment].x - points[segment - 1].x));
      glyphPath(text[glyph], -w / 2);
      radialGlyph();
      cairo_restore(cr);
      if (++glyph < text.size()) target += (w + advance(text[glyph])) / 2;
    }
  }
  void drawSpiral() const {
    cairo_save(cr);
    cairo_translate(cr, kBoxOrigin, 20);
    cairo_scale(cr, kBoxSide / 1000, kBoxSide / 1000);
    cairo_translate(cr, 500, 500);
    setSize(144);
    cairo_set_source_rgb(cr, 0, 0, 1);
    SpiralSettings settings;
    settings.turns = 255;
    ForEachSpiralGlyph(
        settings, text.size(), [&](size_t i) { return advance(text[i]); },
        [&](const SpiralGlyph& g) {
          cairo_save(cr);
          cairo_translate(cr, g.at.x, g.at.y);
          cairo_rotate(cr, g.direction * M_PI / 180);
          cairo_translate(cr, -g.halfWidth, 0);
          cairo_scale(cr, g.scale, g.scale);
          glyphPath(text[g.index], 0);
          cairo_fill(cr);
          cairo_restore(cr);
        });
    cairo_restore(cr);
  }
  void draw() const { kind == kHeadline ? drawHeadline() : drawSpiral(); }
  std::vector<uint32_t> picture() const { return CairoPixels(surface); }
};

// The same glyphs: as much ink within a tenth of it.
bool SameText(TextKind kind) {
  const double ink = kind == kHeadline ? 0.003 : 0.3;  // of the page, about
  return SameInk<OursText, CairoText>(kind, ink / 3, ink / 10);
}

void BM_OursText(benchmark::State& state) {
  const auto kind = static_cast<TextKind>(state.range(0));
  const OursText ours(kind);
  for (auto _ : state) ours.draw();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(kTextNames[kind]);
  bench::Require(SameText(kind), "the effect and Cairo painted different pictures");
}

void BM_CairoText(benchmark::State& state) {
  const auto kind = static_cast<TextKind>(state.range(0));
  const CairoText theirs(kind);
  for (auto _ : state) theirs.draw();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(kTextNames[kind]);
  bench::Require(SameText(kind), "the effect and Cairo painted different pictures");
}

BENCHMARK(BM_OursText)->Arg(kHeadline)->Arg(kSpiral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoText)->Arg(kHeadline)->Arg(kSpiral)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  // Our time over Cairo's is Cairo's rate over ours.
  double worst = 0;
  const auto consider = [&](const std::string& ours, const std::string& cairo) {
    const double a = reporter.rate(ours), b = reporter.rate(cairo);
    if (a > 0 && b > 0) worst = std::max(worst, b / a);
  };
  for (int v : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14})
    consider("BM_Ours/" + std::to_string(v), "BM_Cairo/" + std::to_string(v));
  for (int v : {kHeadline, kSpiral})
    consider("BM_OursText/" + std::to_string(v), "BM_CairoText/" + std::to_string(v));
  std::printf("effects: %.2f x Cairo's time\n", worst);
  return 0;
}
