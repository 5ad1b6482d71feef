// Objects rendered by the editor (RenderObject through the handler tables) beside the
// engine drawing the same paths with the same calls directly: time per object kind
// and per fill and stroke, small and page-sized. Both sides must paint the same
// pixels, checked outside the timed loops. The closing figure is the editor's worst
// overhead, its time as a multiple of the engine's alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_context.h"
#include "plat/gdi.h"
#include "framework/colors.h"
#include "render/handlers.h"
#include "render/object_render.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "report.h"
#include "vxcore.h"

namespace {

using namespace editor;

// A variant number encodes shape, size, fill and stroke, and each measured variant is timed twice:
// through RenderObject on a full object record, and through EngineDirect on that record's path
// alone. Both sides start from the same Object call, so they differ only in the route to the
// engine. After its loop each benchmark repaints the page both ways and compares the pixels.
// Finally, main pairs the two rates by variant number and keeps the largest ratio.
constexpr int kPage = 400;
const ColorStruct kFillColor{0, 0.4, 1, 0, kModelRgb, kRangeUnit};
const ColorStruct kStrokeColor{0, 0, 0, 0, kModelRgb, kRangeUnit};
constexpr double kStrokeWidth = 2;

// Every shape starts 10 units in from the corner, so the large size of 360 reaches 370 and stays
// on the 400-unit page. The kind numbers must match the order of kKindNames.
PathBlock Shape(int kind, double size) {
  PathBlock path;
  path.kind = kPlainPath;
  // Segments are numbered from 1, so the count is raised before it is used as the index.
  auto add = [&](uint16_t k, Point p1, Point p2 = {}, Point p3 = {}) { path.segment(++path.count) = {p1, p2, p3, k}; };
  // k is the usual control-point distance for drawing a quarter circle as one Bezier curve, about
  // 0.5523 of the radius. At size 20 the radius is 10 and k is 5.523.
  const double o = 10, s = size, k = s / 2 * 0.5523;
  const Point c{o + s / 2, o + s / 2};
  switch (kind) {
    case 0:  // line
      add(kMoveTo, {o, o}), add(kLineTo, {o + s, o + s});
      break;
    case 1:  // curve
      add(kMoveTo, {o, o}), add(kCurveTo, {o, o + s}, {o + s, o}, {o + s, o + s});
      break;
    case 2:  // square
      add(kMoveTo, {o, o}), add(kLineTo, {o, o + s}), add(kLineTo, {o + s, o + s}), add(kLineTo, {o + s, o});
      add(kClosePath, {});
      path.kind = kSquarePath;
      break;
    case 3:  // circle
      add(kMoveTo, {c.x + s / 2, c.y});
      add(kCurveTo, {c.x + s / 2, c.y + k}, {c.x + k, c.y + s / 2}, {c.x, c.y + s / 2});
      add(kCurveTo, {c.x - k, c.y + s / 2}, {c.x - s / 2, c.y + k}, {c.x - s / 2, c.y});
      add(kCurveTo, {c.x - s / 2, c.y - k}, {c.x - k, c.y - s / 2}, {c.x, c.y - s / 2});
      add(kCurveTo, {c.x + k, c.y - s / 2}, {c.x + s / 2, c.y - k}, {c.x + s / 2, c.y});
      add(kClosePath, {});
      break;
    default:  // a closed path of twelve corners
      add(kMoveTo, {o, o});
      // The corners lie in three rows of four, with odd ones shifted by 0.3 of a row. At size 360,
      // i = 5 gives x = 10 + 360 / 3 = 130 and y = 10 + 360 * 1.3 / 3 = 166. The closing line then
      // cuts back across the rows.
      for (int i = 1; i < 12; ++i) add(kLineTo, {o + s * (i % 4) / 3, o + s * (i / 4 + (i % 2) * 0.3) / 3});
      add(kClosePath, {});
      break;
  }
  return path;
}

const char* kKindNames[] = {"line", "curve", "square", "circle", "closed"};

ObjectRecord Object(int kind, double size, bool fill, bool stroke) {
  ObjectRecord object;
  object.path = Shape(kind, size);
  if (fill) {
    object.fillType = 1;
    // The defaults go in before the colour, so that they cannot replace it; the stroke below keeps
    // the same order.
    SetFillDefaults(1, object.fill, ColorSettings{});
    WriteColor(object.fill, 2, kFillColor);
  }
  if (stroke) {
    object.strokeType = 1;
    SetStrokeDefaults(1, object.stroke, ColorSettings{});
    WriteColor(object.stroke, 8, kStrokeColor);
    WriteReal(object.stroke, 36, kStrokeWidth);
  }
  return object;
}

// The same engine calls the editor makes, written out directly over a plain path.
void EngineDirect(int16_t ctx, plat::HDC dc, const PathBlock& path, bool fill, bool stroke) {
  // The path is built afresh on every call, so an iteration does not depend on what the previous
  // one left.
  VX_NEWPATH(ctx);
  for (int i = 1; i <= path.count; ++i) {
    const PathSegment& s = path.segment(i);
    if (s.kind == kMoveTo) VX_MOVETO(ctx, s.p1.x, s.p1.y);
    if (s.kind == kLineTo) VX_LINETO(ctx, s.p1.x, s.p1.y);
    if (s.kind == kCurveTo) VX_CURVETO(ctx, s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y);
    if (s.kind == kClosePath) VX_CLOSEPATH(ctx);
  }
  // A lone moveto encloses nothing, so it is not filled.
  if (fill && path.count > 1) {
    // An open path is closed for filling, and a stroke that follows sees this too: the filled and
    // stroked curve also gets a line from its end back to its start.
    if (path.segment(path.count).kind != kClosePath) VX_CLOSEPATH(ctx);
    VX_FLATTENPATH(ctx);
    double llx = 0, lly = 0, urx = 0, ury = 0;
    // The four results are not read afterwards; the call is here because its cost belongs to the
    // engine's time.
    VX_PATHBBOX(ctx, &llx, &lly, &urx, &ury);
    VX_SETCOLOR(ctx, kFillColor.c1, kFillColor.c2, kFillColor.c3, 0, kModelRgb, kRangeUnit);
    // With a stroke to come the fill has to keep the path, because the stroke below uses it
    // without rebuilding it.
    if (stroke)
      VX_FILL_KEEPPATH(ctx, dc, 2);
    else
      VX_FILL(ctx, dc);
  }
  if (stroke) {
    VX_SETLINEWIDTH(ctx, kStrokeWidth);
    // The stroke colour is written out as zeros, so a change to kStrokeColor has to be repeated
    // here or the pixel check fails.
    VX_SETCOLOR(ctx, 0, 0, 0, 0, kModelRgb, kRangeUnit);
    VX_STROKE(ctx, dc);
  }
}

struct Setup {
  bench::Context context;
  PageBitmap bitmap{BitmapSize{kPage, kPage}};
  Setup() { SetUpPageDevice(context.handle(), bitmap.size(), 72); }
  void clear() const { plat::PatBlt(bitmap.dc(), 0, 0, kPage, kPage, plat::WHITENESS); }
};

// For example, variant 17 has kind 2, the large size (17 / 5 is 3, which is odd) and a fill only,
// since 17 / 10 is 1. Variant 23 is a small circle, stroked only.
struct Variant {
  int kind;
  double size;
  bool fill, stroke;
};

// 0..9 fill and stroke (small, large), 10..19 fill only, 20..29 stroke only.
Variant VariantOf(int v) { return {v % 5, v / 5 % 2 ? 360.0 : 20.0, v / 10 != 2, v / 10 != 1}; }

// A line has nothing to fill: it is only stroked.
bool Measured(int v) { return v % 5 != 0 || v / 10 == 2; }

std::string Label(const Variant& v) {
  return std::string(kKindNames[v.kind]) + (v.size > 100 ? " large" : " small") + (v.fill ? " solid-fill" : "") +
         (v.stroke ? " single-stroke" : "");
}

// Both ways paint the same pixels.
bool SamePainting(const Setup& setup, const ObjectRecord& object, const Variant& v) {
  const int16_t ctx = setup.context.handle();
  // The timed loop has already painted on this bitmap, so it is cleared first. It is cleared again
  // between the two sides, or the editor's pixels would cover for any the engine missed.
  setup.clear();
  RenderObject(RenderTarget{ctx, setup.bitmap.dc()}, object, nullptr);
  const auto editor = setup.bitmap.pixels();
  setup.clear();
  EngineDirect(ctx, setup.bitmap.dc(), object.path, v.fill, v.stroke);
  const auto engine = setup.bitmap.pixels();
  // Equal pixels are not enough, since two blank pages would match as well; at least one pixel
  // must differ from white.
  return editor && engine && editor->pixels == engine->pixels &&
         std::count(editor->pixels.begin(), editor->pixels.end(), plat::PixelFromColor(plat::RGB(255, 255, 255))) <
             kPage * kPage;
}

void BM_Editor(benchmark::State& state, Variant v) {
  Setup setup;
  const ObjectRecord object = Object(v.kind, v.size, v.fill, v.stroke);
  const RenderTarget target{setup.context.handle(), setup.bitmap.dc()};
  // The page is not cleared between iterations, so the loop times drawing alone.
  for (auto _ : state) RenderObject(target, object, nullptr);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label(v));
  bench::Require(SamePainting(setup, object, v), "the editor and the engine painted differently");
}

void BM_Engine(benchmark::State& state, Variant v) {
  Setup setup;
  // The loop uses only the path; the whole record is needed for the comparison at the end.
  const ObjectRecord object = Object(v.kind, v.size, v.fill, v.stroke);
  for (auto _ : state) EngineDirect(setup.context.handle(), setup.bitmap.dc(), object.path, v.fill, v.stroke);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label(v));
  bench::Require(SamePainting(setup, object, v), "the editor and the engine painted differently");
}

constexpr int kVariants = 30;
constexpr int kRepetitions = 3;

// Each variant's two sides run one after the other, so that both see the same load.
void RegisterPairs() {
  // Leaving out filled lines (variants 0, 5, 10 and 15) makes 26 pairs.
  for (int v = 0; v < kVariants; ++v) {
    if (!Measured(v)) continue;
    const std::string arg = "/" + std::to_string(v);
    benchmark::RegisterBenchmark(("BM_Editor" + arg).c_str(), BM_Editor, VariantOf(v))->Repetitions(kRepetitions);
    benchmark::RegisterBenchmark(("BM_Engine" + arg).c_str(), BM_Engine, VariantOf(v))->Repetitions(kRepetitions);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterPairs();
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  for (int v = 0; v < kVariants; ++v) {
    // The library adds the repetition count to the name, so the lookup has to add it too.
    const std::string arg = "/" + std::to_string(v) + "/repeats:" + std::to_string(kRepetitions);
    const double editor = reporter.rate("BM_Editor" + arg), engine = reporter.rate("BM_Engine" + arg);
    // Rates are inverse to times, so the engine's goes on top: 500,000 per second against the
    // editor's 400,000 gives 1.25. Variants without both rates are skipped, including those never
    // registered.
    if (editor > 0 && engine > 0) worst = std::max(worst, engine / editor);
  }
  std::printf("render: %.2f x\n", worst);
  return 0;
}
