// The tools' response on the generated mixed document at 100, 1,000 and 10,000 objects,
// through the tools' own message entry on a headless canvas window: an Arrow press and
// release on an object's point (a hit) and on empty page (a miss), a lasso drawn over
// the whole page at 1,000 objects (the region and its list of points), and one drag
// frame moving a path of 255 segments. Checked outside the timed loops: the hit selects
// the object, the miss changes nothing, the lasso lists the page, the frame moves the
// path. The closing figure is a press at 10,000 objects over a press at 100, the worse
// of hit and miss.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "document/document.h"
#include "engine_context.h"
#include "mixed_shapes.h"
#include "report.h"
#include "testing/session.h"
#include "tools/tools.h"
#include "view/view_transform.h"

namespace {

using namespace editor;
using namespace plat;

constexpr int64_t kSizes[] = {100, 1000, 10000};
constexpr int kPageWidth = 792, kPageHeight = 612;  // landscape letter at 1 pixel per point
constexpr Point kEmpty{780, 20};  // page points no object reaches, nor any run's box

void Ignore(void*) {}
void IgnoreText(void*, UINT) {}
constexpr ToolHost kHost{Ignore, Ignore, Ignore, IgnoreText};

LRESULT CanvasProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

struct Canvas {
  testing::Session session;
  bench::Context engine;
  HWND window;
  Canvas() {
    WNDCLASS wc;
    wc.lpfnWndProc = CanvasProc;
    wc.lpszClassName = "BenchCanvas";
    RegisterClass(&wc);
    window = CreateWindow("BenchCanvas", "", WS_VISIBLE, 0, 0, kPageWidth, kPageHeight, HWND{}, HMENU{}, HINSTANCE{},
                          nullptr);
    bench::Require(IsWindow(window), "the canvas window");
  }
};

Canvas& TheCanvas() {
  static Canvas canvas;
  return canvas;
}

struct Fixture {
  DocumentState doc;
  ToolState tools;
};

Fixture& Document(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[count];
  if (!f) {
    f = std::make_unique<Fixture>();
    bench::Require(StartDocument(f->doc), "a document");
    for (int64_t k = 0; k < count; ++k) bench::Require(AddObject(f->doc, bench::MixedObject(k)), "an object added");
  }
  return *f;
}

ToolContext ContextFor(Fixture& f, int tool) {
  Canvas& c = TheCanvas();
  const ViewGeometry geometry{1, 1, 1, 0, 0, kPageHeight};
  const Matrix view = SetUpCanvas(c.engine.handle(), geometry, IntRect{0, 0, kPageWidth, kPageHeight});
  return ToolContext{f.doc, f.tools, tool, c.engine.handle(), c.window, view, ViewMappingOf(geometry), 8,
                     ColorSettings{}, "Liberation Sans", HCURSOR{}, &kHost, nullptr};
}

int PixelY(double y) { return static_cast<int>(kPageHeight - y); }

void Click(ToolContext& ctx, Point page) {
  const int x = static_cast<int>(page.x), y = PixelY(page.y);
  ToolMouse(ctx, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  ToolMouse(ctx, WM_LBUTTONUP, x, y, 0);
}

// The first point of the middle object: a hit found half-way down the stack (on the
// topmost of the objects with a point there).
Point MiddlePoint(int64_t count) { return bench::MixedObject(count / 2).path.segment(1).p1; }

void BM_PressHit(benchmark::State& state) {
  Fixture& f = Document(state.range(0));
  ToolContext ctx = ContextFor(f, kArrowTool);
  const Point p = MiddlePoint(state.range(0));
  f.doc.selection = Selection{};
  Click(ctx, p);
  bench::Require(f.doc.current != 0 && f.doc.selection.segment > 0 && !f.tools.tracking, "the press hits");
  for (auto _ : state) Click(ctx, p);
  state.SetItemsProcessed(state.iterations());
}

void BM_PressMiss(benchmark::State& state) {
  Fixture& f = Document(state.range(0));
  ToolContext ctx = ContextFor(f, kArrowTool);
  const uint32_t current = f.doc.current;
  Click(ctx, kEmpty);
  bench::Require(f.doc.current == current && !f.tools.tracking, "the press misses");
  for (auto _ : state) Click(ctx, kEmpty);
  state.SetItemsProcessed(state.iterations());
}

// A drag over the whole page makes the region and its list; the region is removed
// again outside the timing.
void BM_WholePageLasso(benchmark::State& state) {
  Fixture& f = Document(state.range(0));
  const uint32_t count = ObjectCount(f.doc);
  for (auto _ : state) {
    ToolContext ctx = ContextFor(f, kLassoTool);
    ToolMouse(ctx, WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    ToolMouse(ctx, WM_MOUSEMOVE, kPageWidth - 1, kPageHeight - 1, MK_LBUTTON);
    ToolMouse(ctx, WM_LBUTTONUP, kPageWidth - 1, kPageHeight - 1, 0);
    state.PauseTiming();
    bench::Require(HasLassoRegion(f.doc) && ObjectCount(f.doc) == count + 1, "the lasso region");
    RemoveObject(f.doc, count + 1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

// One move of an Arrow drag on a path of 255 segments: its outline erased and drawn
// again, moved.
void BM_DragFrame(benchmark::State& state) {
  Fixture f;
  bench::Require(StartDocument(f.doc), "a document");
  ObjectRecord object = bench::MixedObject(1);
  PathBlock& path = object.path;
  path.count = 0;
  for (int i = 0; i < kMaxSegments; ++i)
    bench::AppendSegment(path, MakeSegment(i == 0 ? kMoveTo : kLineTo, {100.0 + i * 3, 200.0 + (i % 2) * 40}));
  bench::Require(AddObject(f.doc, object), "the long path");
  ToolContext ctx = ContextFor(f, kArrowTool);
  ToolMouse(ctx, WM_LBUTTONDOWN, 100, PixelY(200), MK_LBUTTON);
  TheCanvas().session.advance(200);
  bench::Require(f.tools.tracking, "the drag starts");
  int step = 0;
  for (auto _ : state) {
    ++step;
    ToolMouse(ctx, WM_MOUSEMOVE, 100 + step % 2 * 30, PixelY(200), MK_LBUTTON);
  }
  ToolMouse(ctx, WM_LBUTTONUP, 130, PixelY(200), 0);
  bench::Require(f.doc.object.path.segment(1).p1.x == 130, "the frame moves the path");
  state.SetItemsProcessed(state.iterations());
  EndDocument(f.doc);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : kSizes) b->Arg(n);
}

BENCHMARK(BM_PressHit)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressMiss)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholePageLasso)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  TheCanvas();
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  for (const char* kind : {"BM_PressHit", "BM_PressMiss"}) {
    const double small = reporter.rate(std::string(kind) + "/100"), large = reporter.rate(std::string(kind) + "/10000");
    if (small <= 0 || large <= 0) continue;
    std::printf("%s: a press at 10,000 objects takes %.2fx the time of one at 100\n", kind, small / large);
    worst = std::max(worst, small / large);
  }
  std::printf("tools: %.2f x\n", worst);
  return 0;
}
