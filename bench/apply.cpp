// A type bar step in APPLY, its full response (the type's defaults, the family's preview
// and the effect preview repainted through the dialog's messages) for every stroke,
// fill and effect type, beside the engine painting the same samples straight into a
// bitmap of the preview's size, the two taking turns in one loop. Both sides must have
// painted the same number of dark pixels in the family's preview, checked outside the
// timed loop. The closing figure is the worst type's step time as a ratio to the direct
// painting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "apply/apply_dialog.h"
#include "apply/installation.h"
#include "document/document.h"
#include "engine_context.h"
#include "framework/editor_module.h"
#include "plat/gdi.h"
#include "render/handlers.h"
#include "report.h"
#include "resources/editor/dialogs.h"
#include "testing/session.h"
#include "vxcore.h"

namespace {

using namespace editor;
using namespace plat;
namespace ids = editor::resources::apply;

constexpr const char* kFont = "Liberation Sans";
constexpr int kPreviewPixels = 128;

struct TypeCase {
  Family family;
  int code;
};

std::vector<TypeCase> AllTypes() {
  std::vector<TypeCase> types;
  for (int i = 1; i <= StrokeHandlers.TypeCount(); ++i) types.push_back({Family::kStroke, i});
  for (int i = 1; i <= FillHandlers.TypeCount(); ++i) types.push_back({Family::kFill, i});
  for (int i = 1; i <= EffectHandlers.TypeCount(); ++i) types.push_back({Family::kEffect, i});
  return types;
}

std::string Label(const TypeCase& c) {
  switch (c.family) {
    case Family::kStroke: return std::string(StrokeHandlers.TypeName(c.code));
    case Family::kFill: return std::string(FillHandlers.TypeName(c.code));
    default: return std::string(EffectHandlers.TypeName(c.code));
  }
}

// The object stroke and fill and ImportGraphic show nothing until a file is chosen.
bool DrawsNothingByDefault(const TypeCase& c) {
  const int last = c.family == Family::kStroke ? StrokeHandlers.TypeCount()
                   : c.family == Family::kFill ? FillHandlers.TypeCount()
                                               : EffectHandlers.TypeCount();
  return c.code == last;
}

int CodeOf(const ObjectRecord& object, Family family) {
  switch (family) {
    case Family::kStroke: return object.strokeType;
    case Family::kFill: return object.fillType;
    default: return object.effectType;
  }
}

int BarOf(Family family) { return 100 * static_cast<int>(family) + 3; }
int PreviewOf(Family family) { return 100 * static_cast<int>(family) + 2; }

// A Square with a solid fill and a single stroke, so that every effect may be chosen and
// none brings the automatic stroke.
ObjectRecord BoxObject() {
  ObjectRecord object;
  PathBlock& path = object.path;
  path.kind = kSquarePath;
  path.count = kBoxSegments;
  path.segment(1) = MakeSegment(kMoveTo, {10, 10});
  path.segment(2) = MakeSegment(kLineTo, {10, 110});
  path.segment(3) = MakeSegment(kLineTo, {110, 110});
  path.segment(4) = MakeSegment(kLineTo, {110, 10});
  path.segment(5) = MakeSegment(kClosePath);
  path.frame.origin = {10, 10};
  path.frame.width = path.frame.height = 100;
  object.fillType = 1;
  object.strokeType = 1;
  SetFillDefaults(1, object.fill, ColorSettings{});
  SetStrokeDefaults(1, object.stroke, ColorSettings{});
  SetEffectHeaderDefaults(object.effect, kFont);
  return object;
}

struct Bench {
  testing::Session session;
  DocumentState doc;
  ApplySession apply;
  HWND dialog;
};
Bench* g_bench = nullptr;

// The dialog's answer to one step onto the type: the bar one below it, then a line step.
void StepOnto(const TypeCase& c) {
  const HWND bar = GetDlgItem(g_bench->dialog, BarOf(c.family));
  SetScrollPos(bar, SB_CTL, c.code - 1, FALSE);
  SendMessage(g_bench->dialog, WM_HSCROLL, SB_LINEDOWN, static_cast<LPARAM>(bar.id));
}

// The same samples painted straight: the family's, then what the effect preview shows.
void PaintDirect(const TypeCase& c, int16_t ctx, MemoryBitmap& family, MemoryBitmap& effect) {
  const ObjectRecord& object = g_bench->doc.object;
  const HWND preview = GetDlgItem(g_bench->dialog, PreviewOf(c.family));
  const HWND effectPreview = GetDlgItem(g_bench->dialog, ids::kEffectPreview);
  const auto paint = [&](HWND control, MemoryBitmap& bitmap, Family which) {
    PatBlt(bitmap.dc(), 0, 0, kPreviewPixels, kPreviewPixels, WHITENESS);
    const RenderTarget target{ctx, bitmap.dc()};
    const SampleExtent extent = SetUpSample(ctx, control, bitmap.dc());
    switch (which) {
      case Family::kStroke: DrawStrokeSample(target, extent, object.strokeType, object.stroke); break;
      case Family::kFill: DrawFillSample(target, extent, object.fillType, object.fill); break;
      case Family::kEffect:
        if (object.effectType == 0)
          PaintNoneImage(bitmap.dc(), kPreviewPixels, kPreviewPixels,
                         FindNoneImage(g_bench->apply.folders, Family::kEffect));
        else
          DrawEffectSample(target, extent, object);
        break;
    }
  };
  if (c.family != Family::kEffect) paint(preview, family, c.family);
  paint(effectPreview, effect, Family::kEffect);
}

int DarkPixels(HWND window) {
  int dark = 0;
  for (int y = 0; y < kPreviewPixels; ++y)
    for (int x = 0; x < kPreviewPixels; ++x)
      if ((g_bench->session.pixel(window, x, y) & 0xFFFFFF) != 0xFFFFFF) ++dark;
  return dark;
}

int DarkPixels(const MemoryBitmap& bitmap) {
  const auto surface = ReadBitmapPixels(bitmap.dc(), bitmap.bitmap());
  int dark = 0;
  if (!surface) return -1;
  for (int y = 0; y < surface->height; ++y)
    for (int x = 0; x < surface->width; ++x)
      if ((surface->at(x, y) & 0xFFFFFF) != 0xFFFFFF) ++dark;
  return dark;
}

// The effects draw with a solid fill and a single stroke, whatever the fill and stroke
// cases left behind.
void StartCase(const TypeCase& c) {
  if (c.family == Family::kEffect) {
    ObjectRecord& object = g_bench->doc.object;
    object.fillType = object.strokeType = 1;
    SetFillDefaults(1, object.fill, ColorSettings{});
    SetStrokeDefaults(1, object.stroke, ColorSettings{});
  }
  StepOnto(c);
}

// The dark pixels of the preview and of the direct painting must agree.
void RequireSamePainting(const TypeCase& c, const MemoryBitmap& family, const MemoryBitmap& effect) {
  const int direct = DarkPixels(c.family == Family::kEffect ? effect : family);
  const int shown = DarkPixels(GetDlgItem(g_bench->dialog, PreviewOf(c.family)));
  bench::Require(direct == shown && (shown > 0 || DrawsNothingByDefault(c)),
                 Label(c) + ": the preview shows " + std::to_string(shown) + " dark pixels, the direct painting " +
                     std::to_string(direct));
}

using Clock = std::chrono::steady_clock;
constexpr int kTurn = 32;

double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// The step and the direct painting take turns, kTurn of each at a time, so that load
// elsewhere on the machine weighs on both alike while each keeps its caches warm. An
// iteration is one turn of the steps; the counters give each side's time for one and
// the step's over the direct painting's.
void StepBesideDirect(benchmark::State& state, TypeCase c) {
  StartCase(c);
  bench::Require(CodeOf(g_bench->doc.object, c.family) == c.code, Label(c) + ": the step did not choose the type");
  MemoryBitmap family(HDC{}, kPreviewPixels, kPreviewPixels), effect(HDC{}, kPreviewPixels, kPreviewPixels);
  bench::Require(family.ok() && effect.ok(), "no bitmap for the direct painting");
  const int16_t ctx = g_bench->apply.ctx;
  PaintDirect(c, ctx, family, effect);
  RequireSamePainting(c, family, effect);
  Clock::duration stepped{}, painted{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kTurn; ++i) StepOnto(c);
    const Clock::time_point between = Clock::now();
    for (int i = 0; i < kTurn; ++i) PaintDirect(c, ctx, family, effect);
    stepped += between - start;
    painted += Clock::now() - between;
    state.SetIterationTime(std::chrono::duration<double>(between - start).count());
  }
  const double steps = static_cast<double>(state.iterations()) * kTurn;
  state.counters["step_ns"] = Nanoseconds(stepped) / steps;
  state.counters["direct_ns"] = Nanoseconds(painted) / steps;
  state.counters["ratio"] = Nanoseconds(stepped) / Nanoseconds(painted);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string home = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_apply";
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  Bench b;
  g_bench = &b;
  EditorModule();
  bench::Context context;
  b.apply.ctx = context.handle();
  b.apply.doc = &b.doc;
  b.apply.fontName = kFont;
  b.apply.folders = DefaultPreviewFolders("");
  bench::Require(StartDocument(b.doc) && AddObject(b.doc, BoxObject()), "no document to apply to");
  InstallSession install{context.handle(), kFont, {}, b.apply.folders};
  InstallPreviews(HWND{}, install);
  bench::Require(!NeedsInstallation(b.apply.folders), "the None images were not installed");

  std::vector<std::string> names;
  for (const TypeCase& c : AllTypes()) {
    names.push_back("apply step/" + Label(c));
    benchmark::RegisterBenchmark(names.back().c_str(), StepBesideDirect, c)->UseManualTime();
  }
  bench::RecordingReporter reporter;
  bool ran = false;
  b.session.onDialog(resources::kApplyTemplate, [&](HWND dialog) {
    b.dialog = dialog;
    ShowWindow(dialog, SW_SHOW);
    b.session.pumpUntilIdle();
    ran = bench::RunBenchmarks(argc, argv, reporter);
    PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunApplyDialog(HWND{}, b.apply);
  EndDocument(b.doc);
  if (!ran) return 1;
  std::vector<double> ratios;
  for (const std::string& name : names)
    if (const double ratio = reporter.counter(name + "/manual_time", "ratio"); ratio > 0) ratios.push_back(ratio);
  const double worst = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  std::printf("apply: %.2f x direct painting\n", worst);
  return 0;
}
