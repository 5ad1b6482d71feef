// The canvas paint at 100, 1,000 and 10,000 objects of the generated mixed document: a
// full repaint in each view mode and one scroll step, with the work-file bytes
// read per paint; beside them the engine rendering the same objects from memory, as the
// bitmap export does. Checked outside the timed loops: the WYSIWYG canvas and the
// engine's rendering paint the same pixels. The closing figure is the largest growth
// of the cost per object from 100 to 10,000 objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "engine_context.h"
#include "mixed_shapes.h"
#include "plat/gdi.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "report.h"
#include "view/canvas_paint.h"
#include "view/view_transform.h"

namespace {

using namespace editor;

constexpr int64_t kSizes[] = {100, 1000, 10000};
constexpr double kFlatness = 8;
// The page (landscape letter) at 100 % on a display of 1 pixel per point.
constexpr int kPageWidth = 792, kPageHeight = 612;
// A window a little narrower than the page at 100 %, for the scroll step: the mixed
// document fills its columns alike at every size, so the same share of it shows.
constexpr int kCanvasWidth = 740, kCanvasHeight = kPageHeight;

struct Fixture {
  DocumentState doc;
  std::vector<ObjectRecord> objects;  // the same, in memory, for the engine alone
  ReachCache reach;
};

Fixture& Document(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[count];
  if (!f) {
    f = std::make_unique<Fixture>();
    if (!StartDocument(f->doc)) std::abort();
    for (int64_t k = 0; k < count; ++k) {
      f->objects.push_back(bench::MixedObject(k));
      if (!AddObject(f->doc, f->objects.back())) std::abort();
    }
  }
  return *f;
}

struct Surface {
  bench::Context context;
  PageBitmap bitmap;
  explicit Surface(int width, int height) : bitmap(BitmapSize{width, height}) {}
  void clear() const {
    plat::PatBlt(bitmap.dc(), 0, 0, bitmap.size().width, bitmap.size().height, plat::WHITENESS);
  }
};

CanvasPaint FullPagePaint(const Surface& s, plat::UINT mode) {
  CanvasPaint p;
  p.target = RenderTarget{s.context.handle(), s.bitmap.dc()};
  p.geometry = ViewGeometry{1.0, 1.0, 1.0, 0, 0, kPageHeight};
  p.viewMode = mode;
  p.flatness = kFlatness;
  p.update = IntRect{0, 0, kPageWidth, kPageHeight};
  return p;
}

void Paint(Fixture& f, const CanvasPaint& paint, const Surface& s) {
  s.clear();
  Matrix view;
  PaintCanvasObjects(f.doc, paint, f.reach, view);
}

void EngineAlone(Fixture& f, const Surface& s) {
  s.clear();
  const int16_t ctx = s.context.handle();
  const Matrix page = SetUpPageDevice(ctx, s.bitmap.size(), 72);
  RenderPageObjects(ctx, s.bitmap.dc(), page, s.bitmap.size(), kFlatness, static_cast<uint32_t>(f.objects.size()),
                    [&](uint32_t i, ObjectRecord& out) {
                      out = f.objects[i - 1];
                      return true;
                    });
}

void CountRead(benchmark::State& state, const Fixture& f, uint64_t before) {
  state.counters["read B/paint"] = static_cast<double>(f.doc.work.bytesRead - before) /
                                   static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Argument: objects; the second, the view mode (101 … 104).
void BM_Repaint(benchmark::State& state) {
  Fixture& f = Document(state.range(0));
  Surface s(kPageWidth, kPageHeight);
  const CanvasPaint paint = FullPagePaint(s, static_cast<plat::UINT>(state.range(1)));
  Paint(f, paint, s);  // the boxes are known from here on, as after the first paint
  const uint64_t before = f.doc.work.bytesRead;
  for (auto _ : state) Paint(f, paint, s);
  CountRead(state, f, before);
}

// One line right, then back, alternately: the canvas repainted whole each time.
void BM_ScrollStep(benchmark::State& state) {
  Fixture& f = Document(state.range(0));
  Surface s(kCanvasWidth, kCanvasHeight);
  CanvasPaint paint = FullPagePaint(s, 103);
  paint.update = IntRect{0, 0, kCanvasWidth, kCanvasHeight};
  const int lineStep = kCanvasWidth / 16;
  Paint(f, paint, s);
  const uint64_t before = f.doc.work.bytesRead;
  for (auto _ : state) {
    paint.geometry.scrollX = paint.geometry.scrollX == 0 ? lineStep : 0;
    Paint(f, paint, s);
  }
  CountRead(state, f, before);
}

void BM_EngineAlone(benchmark::State& state) {
  Fixture& f = Document(state.range(0));
  Surface s(kPageWidth, kPageHeight);
  for (auto _ : state) EngineAlone(f, s);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

bool WysiwygPaintsWhatTheEngineDoes() {
  for (int64_t n : kSizes) {
    Fixture& f = Document(n);
    Surface s(kPageWidth, kPageHeight);
    Paint(f, FullPagePaint(s, 104), s);
    const auto canvas = s.bitmap.pixels();
    EngineAlone(f, s);
    const auto engine = s.bitmap.pixels();
    if (!canvas || !engine || canvas->pixels != engine->pixels) return false;
  }
  return true;
}

void Modes(benchmark::internal::Benchmark* b) {
  for (int64_t mode : {101, 102, 103, 104})
    for (int64_t n : kSizes) b->Args({n, mode});
}
void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : kSizes) b->Arg(n);
}

BENCHMARK(BM_Repaint)->Apply(Modes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAlone)->Apply(Sizes)->Unit(benchmark::kMillisecond);

const char* ModeName(int mode) {
  switch (mode) {
    case 101: return "Paths Only";
    case 102: return "Wireframe";
    case 103: return "PreView";
    default: return "WYSIWYG";
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Require(WysiwygPaintsWhatTheEngineDoes(), "the WYSIWYG canvas paints what the engine does");
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  const auto growth = [&](const std::string& small, const std::string& large, const std::string& what) {
    const double a = reporter.rate(small), b = reporter.rate(large);
    if (a <= 0 || b <= 0) return;
    std::printf("%s: %.2fx the cost per object at 10,000 objects as at 100\n", what.c_str(), a / b);
    worst = std::max(worst, a / b);
  };
  for (int mode : {101, 102, 103, 104})
    growth("BM_Repaint/100/" + std::to_string(mode), "BM_Repaint/10000/" + std::to_string(mode),
           std::string("repaint in ") + ModeName(mode));
  growth("BM_ScrollStep/100", "BM_ScrollStep/10000", "scroll step");
  for (int64_t n : kSizes) {
    const double canvas = reporter.rate("BM_Repaint/" + std::to_string(n) + "/104");
    const double engine = reporter.rate("BM_EngineAlone/" + std::to_string(n));
    if (canvas > 0 && engine > 0)
      std::printf("WYSIWYG repaint at %lld objects: %.2fx the engine's time alone\n", static_cast<long long>(n),
                  engine / canvas);
  }
  std::printf("canvas: %.2f x\n", worst);
  return 0;
}
