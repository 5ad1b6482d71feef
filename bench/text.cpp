// Text: glyph conversion (decoding native outlines, and whole characters into the
// path with VX_CHARPATH) and show throughput on a bitmap, with Cairo's text path and
// text showing of the same font alongside, aliased as the engine paints.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cairo_pixels.h"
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
// The advance of the line at least: a third of an em a character.
const double kShortestLine = static_cast<double>(kLine.size()) * kSize / 3;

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
  // True when some pixel is no longer white.
  bool painted() const {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (plat::GetPixel(dc(), x, y) != plat::RGB(255, 255, 255)) return true;
    return false;
  }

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

// Every point of every outline goes into the sink, so that none of the decoding can be
// left out.
double DecodeAll(const std::vector<std::vector<uint8_t>>& outlines, bool& decoded) {
  double sink = 0;
  decoded = true;
  for (const std::vector<uint8_t>& o : outlines)
    decoded &= vx::DecodeNativeOutline(o.data(), o.size(), [&](const vx::PathElement& e) {
      for (int i = 0; i < vx::PointCount(e.kind); ++i) sink += e.points[i].x + e.points[i].y;
    });
  return sink;
}

void BM_DecodeOutline(benchmark::State& state) {
  const std::vector<std::vector<uint8_t>> outlines = NativeOutlines();
  bool decoded = false;
  bench::Require(outlines.size() > kLine.size() / 2 && DecodeAll(outlines, decoded) != 0 && decoded,
                 "the native outlines could not be had or decoded");
  for (auto _ : state) benchmark::DoNotOptimize(DecodeAll(outlines, decoded));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(outlines.size()));
}
BENCHMARK(BM_DecodeOutline);

void CharPath(const Page& page) {
  VX_NEWPATH(page.ctx());
  VX_MOVETO(page.ctx(), 4, 20);
  VX_CHARPATH(page.ctx(), kLine.data(), static_cast<int16_t>(kLine.size()), 0);
}

// The current point's x after the line went into the path or onto the page from x = 4.
double EndOfLine(const Page& page) {
  double x = 0, y = 0;
  VX_CURRENTPOINT(page.ctx(), &x, &y);
  return x;
}

void BM_CharPath(benchmark::State& state) {
  Page page;
  CharPath(page);
  bench::Require(EndOfLine(page) > kShortestLine && VX_CURRENTGSTACKPTR(page.ctx()) > 1000,
                 "VX_CHARPATH made no outlines");
  for (auto _ : state) CharPath(page);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CharPath);

void Show(const Page& page, double x = 4) {
  VX_NEWPATH(page.ctx());
  VX_MOVETO(page.ctx(), x, 20);
  VX_SHOW(page.ctx(), page.dc(), kLine.data(), static_cast<int16_t>(kLine.size()));
}

// A new origin for each of 4096 shows in turn, between x = 4 and 5.
double MovingOrigin(int64_t shows) { return 4 + static_cast<double>(shows % 4096) / 4096; }

void BM_Show(benchmark::State& state) {
  Page page;
  Show(page);
  bench::Require(EndOfLine(page) > kShortestLine && page.painted(), "VX_SHOW painted nothing");
  for (auto _ : state) Show(page);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_Show);

// The line at a new origin every time: each character is placed afresh.
void BM_ShowMovingOrigin(benchmark::State& state) {
  Page page;
  Show(page, MovingOrigin(0));
  bench::Require(EndOfLine(page) > kShortestLine && page.painted(), "VX_SHOW painted nothing");
  int64_t shows = 1;
  for (auto _ : state) Show(page, MovingOrigin(shows++));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_ShowMovingOrigin);

// Cairo with the same face, size and line on a white image surface of the same size,
// aliased in its fills and its glyphs.
class CairoPage {
 public:
  CairoPage() : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), cr_(cairo_create(surface_)) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cr_, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, kSize);
  }
  ~CairoPage() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoPage(const CairoPage&) = delete;
  CairoPage& operator=(const CairoPage&) = delete;
  cairo_t* cr() const { return cr_; }

  // The current point's x, with no error on the context.
  double endOfLine() const {
    double x = 0, y = 0;
    cairo_get_current_point(cr_, &x, &y);
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS ? x : 0;
  }
  // True when some pixel is no longer white.
  bool painted() const { return bench::CairoPaintedOver(surface_, 0xFFFFFF); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void CairoTextPath(const CairoPage& page) {
  cairo_new_path(page.cr());
  cairo_move_to(page.cr(), 4, 40);
  cairo_text_path(page.cr(), kLine.c_str());
}

void BM_CairoTextPath(benchmark::State& state) {
  CairoPage page;
  CairoTextPath(page);
  bench::Require(page.endOfLine() > kShortestLine, "cairo_text_path made no outlines");
  for (auto _ : state) CairoTextPath(page);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoTextPath);

// Cairo fills the text path one character at a time, as the engine paints it.
void CairoFillEachCharacter(const CairoPage& page) {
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

void BM_CairoFillEachCharacter(benchmark::State& state) {
  CairoPage page;
  CairoFillEachCharacter(page);
  bench::Require(page.endOfLine() > kShortestLine && page.painted(), "Cairo filled no characters");
  for (auto _ : state) CairoFillEachCharacter(page);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoFillEachCharacter);

// Cairo's own text showing, with its glyph cache.
void CairoShowText(const CairoPage& page, double x = 4) {
  cairo_move_to(page.cr(), x, 40);
  cairo_show_text(page.cr(), kLine.c_str());
}

void BM_CairoShowText(benchmark::State& state) {
  CairoPage page;
  CairoShowText(page);
  bench::Require(page.endOfLine() > kShortestLine && page.painted(), "cairo_show_text painted nothing");
  for (auto _ : state) CairoShowText(page);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoShowText);

void BM_CairoShowTextMovingOrigin(benchmark::State& state) {
  CairoPage page;
  CairoShowText(page, MovingOrigin(0));
  bench::Require(page.endOfLine() > kShortestLine && page.painted(), "cairo_show_text painted nothing");
  int64_t shows = 1;
  for (auto _ : state) CairoShowText(page, MovingOrigin(shows++));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_CairoShowTextMovingOrigin);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  bench::PrintWorstRatio("text",
                         reporter.ratios({{"BM_Show", "BM_CairoShowText"},
                                          {"BM_Show", "BM_CairoFillEachCharacter"},
                                          {"BM_ShowMovingOrigin", "BM_CairoShowTextMovingOrigin"},
                                          {"BM_CharPath", "BM_CairoTextPath"}}),
                         "Cairo");
  return 0;
}
