// Text: glyph conversion (decoding native outlines, and whole characters into the
// path with VX_CHARPATH) and show throughput on a bitmap, with Cairo's text path and
// text showing of the same font alongside.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "plat/fonts.h"
#include "plat/gdi.h"
#include "report.h"
#include "scene/runner.h"
#include "text/outline.h"
#include "vxcore.h"

namespace {

constexpr const char* kFont = "DejaVu Sans";
constexpr const char* kFamily = "DejaVu Sans";
const std::string kLine = "The quick brown fox jumps over the lazy dog, 1234567890!";
constexpr double kSize = 24;
constexpr int kWidth = 800;
constexpr int kHeight = 60;

// A context drawing on a white bitmap, one unit per pixel, with the font at kSize.
class Page {
 public:
  Page() {
    VX_START(&ctx_);
    const IntRect bounds{0, 0, kWidth, kHeight};
    VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
    VX_FINDFONTSETFONT(ctx_, kFont, static_cast<int16_t>(std::string(kFont).size()));
    VX_SCALEFONT(ctx_, kSize);
  }
  ~Page() { VX_QUIT(&ctx_); }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  int16_t ctx() const { return ctx_; }
  plat::HDC dc() const { return canvas_.dc(); }

 private:
  vx::scene::Canvas canvas_{kWidth, kHeight};
  int16_t ctx_ = 0;
};

// The native outlines of the line's characters at 1000 units per em.
std::vector<std::vector<uint8_t>> NativeOutlines() {
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  const plat::HFONT font = plat::CreateFont(-1000, 0, 0, 0, 0, 0, 0, 0, plat::DEFAULT_CHARSET, plat::OUT_TT_ONLY_PRECIS,
                                            plat::CLIP_LH_ANGLES, 0, 0, kFont);
  const plat::HGDIOBJ previous = plat::SelectObject(dc, font);
  const plat::MAT2 identity;
  std::vector<std::vector<uint8_t>> outlines;
  for (const char ch : kLine) {
    const auto code = static_cast<unsigned char>(ch);
    const plat::DWORD size = plat::GetGlyphOutline(dc, code, plat::GGO_NATIVE, nullptr, 0, nullptr, &identity);
    if (size == plat::GDI_ERROR || size == 0) continue;
    std::vector<uint8_t> bytes(size);
    plat::GetGlyphOutline(dc, code, plat::GGO_NATIVE, nullptr, size, bytes.data(), &identity);
    outlines.push_back(std::move(bytes));
  }
  plat::SelectObject(dc, previous);
  plat::DeleteObject(font);
  plat::DeleteDC(dc);
  return outlines;
}

void BM_DecodeOutline(benchmark::State& state) {
  const std::vector<std::vector<uint8_t>> outlines = NativeOutlines();
  size_t elements = 0;
  for (auto _ : state) {
    for (const std::vector<uint8_t>& o : outlines)
    {
      // Every point goes into the sink, so that none of the decoding can be left out.
      double sink = 0;
      vx::DecodeNativeOutline(o.data(), o.size(), [&](const vx::PathElement& e) {
        for (const vx::Point& p : e.points) sink += p.x + p.y;
        ++elements;
      });
      benchmark::DoNotOptimize(sink);
    }
  }
  if (elements == 0) state.SkipWithError("no outline decoded");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(outlines.size()));
}
BENCHMARK(BM_DecodeOutline);

void BM_CharPath(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    VX_NEWPATH(page.ctx());
    VX_MOVETO(page.ctx(), 4, 20);
    VX_CHARPATH(page.ctx(), kLine.data(), static_cast<int16_t>(kLine.size()), 0);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CharPath);

void BM_Show(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    VX_NEWPATH(page.ctx());
    VX_MOVETO(page.ctx(), 4, 20);
    VX_SHOW(page.ctx(), page.dc(), kLine.data(), static_cast<int16_t>(kLine.size()));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_Show);

// The line at a new origin every time: the characters' shapes are placed afresh.
void BM_ShowMovingOrigin(benchmark::State& state) {
  Page page;
  int64_t shown = 0;
  for (auto _ : state) {
    VX_NEWPATH(page.ctx());
    VX_MOVETO(page.ctx(), 4 + static_cast<double>(shown++ % 4096) / 4096, 20);
    VX_SHOW(page.ctx(), page.dc(), kLine.data(), static_cast<int16_t>(kLine.size()));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_ShowMovingOrigin);

// Cairo with the same face, size and line on an image surface of the same size.
class CairoPage {
 public:
  CairoPage() : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), cr_(cairo_create(surface_)) {
    cairo_select_font_face(cr_, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, kSize);
    // Aliased, as the engine paints.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
  }
  ~CairoPage() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoPage(const CairoPage&) = delete;
  CairoPage& operator=(const CairoPage&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void BM_CairoTextPath(benchmark::State& state) {
  CairoPage page;
  for (auto _ : state) {
    cairo_new_path(page.cr());
    cairo_move_to(page.cr(), 4, 40);
    cairo_text_path(page.cr(), kLine.c_str());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoTextPath);

// Cairo fills the text path one character at a time, as the engine paints it.
void BM_CairoFillEachCharacter(benchmark::State& state) {
  CairoPage page;
  for (auto _ : state) {
    cairo_move_to(page.cr(), 4, 40);
    for (const char ch : kLine) {
      const char one[2] = {ch, '\0'};
      cairo_text_path(page.cr(), one);
      double x = 0, y = 0;
      cairo_get_current_point(page.cr(), &x, &y);
      cairo_fill(page.cr());
      cairo_move_to(page.cr(), x, y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoFillEachCharacter);

// Cairo's own text showing, with its glyph cache.
void BM_CairoShowText(benchmark::State& state) {
  CairoPage page;
  for (auto _ : state) {
    cairo_move_to(page.cr(), 4, 40);
    cairo_show_text(page.cr(), kLine.c_str());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoShowText);

void BM_CairoShowTextMovingOrigin(benchmark::State& state) {
  CairoPage page;
  int64_t shown = 0;
  for (auto _ : state) {
    cairo_move_to(page.cr(), 4 + static_cast<double>(shown++ % 4096) / 4096, 40);
    cairo_show_text(page.cr(), kLine.c_str());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoShowTextMovingOrigin);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  // Our rate over the peer's doing the same work; the closing figure is the worst.
  const std::pair<const char*, const char*> pairs[] = {
      {"BM_Show", "BM_CairoShowText"}, {"BM_Show", "BM_CairoFillEachCharacter"}, {"BM_CharPath", "BM_CairoTextPath"}};
  double worst = -1;
  for (const auto& [ours, peer] : pairs) {
    if (reporter.rate(ours) == 0 || reporter.rate(peer) == 0) continue;  // not selected
    const double ratio = reporter.rate(ours) / reporter.rate(peer);
    std::printf("%s / %s: %.2f x\n", ours, peer, ratio);
    worst = worst < 0 ? ratio : std::min(worst, ratio);
  }
  std::printf("text: %.2f x Cairo\n", std::max(worst, 0.0));
  return 0;
}
