// The object fill's pattern objects on a page bitmap: circles (kind 0), a bitmap
// (kind 3) and a shape file (kind 4) at spacing 50 and 10 over a 200-point box; and a
// Plexa file of 10,000 lines as the pattern of one cell and of 100 cells. A rendering
// reads its pattern file once, so the 100 cells cost 100 drawings of the body, not 100
// readings of the file. The closing figure is the cost of the 100 cells as a multiple
// of the one cell's. Each case is checked outside its timed loop to have painted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "document/shape_file.h"
#include "engine_context.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "framework/pattern_objects.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "render/handlers.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "report.h"
#include "vxcore.h"

namespace {

using namespace editor;

constexpr int kPage = 200;
constexpr int kFillCode = 7;
constexpr size_t kObjectWidth = 92, kObjectSpacing = 98, kObjectKind = 104, kPatternFile = 138, kImportBox = 394;
constexpr size_t kPatternFileKind = 418, kFillSwitch = 420;
constexpr int kPlexaSide = 100;
constexpr int kPlexaQuads = 1430;  // seven lines each: a little over 10,000 body lines

struct Files {
  std::string folder;
  std::string bitmap, shape, plexa;
  int plexaLines = 0;
};

std::string TempFolder() {
  char pattern[] = "/tmp/glyphora-patterns-XXXXXX";
  const char* made = mkdtemp(pattern);
  bench::Require(made != nullptr, "no temporary folder");
  return made;
}

// 16 x 16 pixels in four colours.
bool WriteBitmap(const std::string& path) {
  plat::BITMAPINFOHEADER header;
  header.biWidth = 16;
  header.biHeight = 16;
  header.biBitCount = 24;
  std::vector<uint8_t> bits(16 * 16 * 3);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>((i * 37) % 251);
  const plat::HGLOBAL h = plat::GlobalAlloc(plat::GMEM_MOVEABLE, sizeof header);
  const plat::HGLOBAL b = plat::GlobalAlloc(plat::GMEM_MOVEABLE, static_cast<plat::DWORD>(bits.size()));
  std::memcpy(plat::GlobalLock(h), &header, sizeof header);
  std::memcpy(plat::GlobalLock(b), bits.data(), bits.size());
  plat::GlobalUnlock(h);
  plat::GlobalUnlock(b);
  const bool written = VX_WRITEDIBFILE(path.c_str(), h, b) == 0;
  plat::GlobalFree(h);
  plat::GlobalFree(b);
  return written;
}

bool WriteShape(const std::string& path) {
  PathBlock star;
  star.kind = kPlainPath;
  const Point points[] = {{500, 0}, {620, 380}, {1000, 380}, {690, 610}, {810, 1000},
                          {500, 760}, {190, 1000}, {310, 610}, {0, 380}, {380, 380}};
  for (const Point& p : points) {
    const uint16_t kind = star.count == 0 ? kMoveTo : kLineTo;
    star.segment(++star.count) = MakeSegment(kind, p);
  }
  star.segment(++star.count) = MakeSegment(kClosePath);
  return SaveShapeFile(path.c_str(), star, kShapePageSide, kShapePageSide);
}

// Quads in a grid over the file's box, in changing colours, through the engine's own EPS.
bool WritePlexa(const std::string& path) {
  bench::Context context;
  const int16_t ctx = context.handle();
  if (VX_OUTPUTEPSFILE(ctx, path.c_str(), 0, 0, 0, kPlexaSide, kPlexaSide, nullptr, nullptr, nullptr, 2) != 0)
    return false;
  constexpr int kPerRow = 38;
  constexpr double kStep = static_cast<double>(kPlexaSide) / kPerRow;
  for (int i = 0; i < kPlexaQuads; ++i) {
    const double x = (i % kPerRow) * kStep, y = (i / kPerRow) * kStep;
    VX_SETRGBCOLOR(ctx, (i % 7) / 6.0, (i % 5) / 4.0, (i % 3) / 2.0, 0);
    VX_NEWPATH(ctx);
    VX_MOVETO(ctx, x, y);
    VX_LINETO(ctx, x + kStep * 0.9, y);
    VX_LINETO(ctx, x + kStep * 0.9, y + kStep * 0.9);
    VX_LINETO(ctx, x, y + kStep * 0.9);
    VX_CLOSEPATH(ctx);
    VX_FILL(ctx, plat::HDC{});
  }
  return VX_ENDEPSOUTPUT(ctx, 0, 0) == 0;
}

int CountLines(const std::string& path) {
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

const Files& PatternFiles() {
  static const Files files = [] {
    Files f;
    f.folder = TempFolder();
    f.bitmap = f.folder + "/pattern.bmp";
    f.shape = f.folder + "/star.geo";
    f.plexa = f.folder + "/quads.plx";
    bench::Require(WriteBitmap(f.bitmap), "the bitmap pattern was not written");
    bench::Require(WriteShape(f.shape), "the shape pattern was not written");
    bench::Require(WritePlexa(f.plexa), "the Plexa pattern was not written");
    f.plexaLines = CountLines(f.plexa);
    bench::Require(f.plexaLines >= 10000, "the Plexa pattern has fewer than 10,000 lines");
    return f;
  }();
  return files;
}

struct Setup {
  bench::Context context;
  PageBitmap bitmap{BitmapSize{kPage, kPage}};
  Setup() { SetUpPageDevice(context.handle(), bitmap.size(), 72); }
  RenderTarget target() const { return {context.handle(), bitmap.dc()}; }
  void clear() const { plat::PatBlt(bitmap.dc(), 0, 0, kPage, kPage, plat::WHITENESS); }
};

FillBlock Block(uint16_t kind, double width, double spacing) {
  FillBlock block{};
  SetFillDefaults(kFillCode, block, ColorSettings{kModelRgb, kRangeUnit});
  WriteWord(block, kObjectKind, kind);
  WriteReal(block, kObjectWidth, width);
  WriteReal(block, kObjectSpacing, spacing);
  WriteWord(block, kFillSwitch, 0);
  const Files& files = PatternFiles();
  if (kind == 3) {
    WriteText(block, kPatternFile, files.bitmap);
    WriteImportBox(block, kImportBox, {0, 15, 15, 0});
    WriteWord(block, kPatternFileKind, kBitmapPattern);
  } else if (kind == 4) {
    WriteText(block, kPatternFile, files.shape);
    WriteImportBox(block, kImportBox, {0, kShapePageSide, kShapePageSide, 0});
    WriteWord(block, kPatternFileKind, kShapePattern);
  }
  return block;
}

FillBlock PlexaBlock() {
  FillBlock block = Block(3, 10, 10);
  WriteText(block, kPatternFile, PatternFiles().plexa);
  WriteImportBox(block, kImportBox, {0, kPlexaSide, kPlexaSide, 0});
  WriteWord(block, kPatternFileKind, kPlexaPattern);
  return block;
}

// The box's lower-left corner: a first cell 10 wide starts at the page's corner.
constexpr double kBoxCorner = 10;

void Render(const Setup& setup, const FillBlock& block, double side) {
  FillHandlers.Find(kFillCode)->render(setup.target(),
                                       CornersOfBox(kBoxCorner, kBoxCorner, kBoxCorner + side, kBoxCorner + side),
                                       false, block);
}

// Some pixel of the page was painted, in more than one colour besides white.
bool Painted(const Setup& setup, const FillBlock& block, double side) {
  setup.clear();
  Render(setup, block, side);
  const auto pixels = setup.bitmap.pixels();
  if (!pixels) return false;
  std::vector<plat::COLORREF> seen;
  for (const auto p : pixels->pixels)
    if (std::find(seen.begin(), seen.end(), p) == seen.end() && seen.size() < 3) seen.push_back(p);
  return seen.size() >= 3;
}

void Run(benchmark::State& state, const FillBlock& block, double side, const std::string& label) {
  Setup setup;
  bench::Require(Painted(setup, block, side), label + ": nothing was painted");
  for (auto _ : state) Render(setup, block, side);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(label);
}

void BM_ObjectFill(benchmark::State& state) {
  static const char* kNames[] = {"circles", "", "", "bitmap", "shape file"};
  const auto kind = static_cast<uint16_t>(state.range(0));
  const double spacing = static_cast<double>(state.range(1));
  Run(state, Block(kind, spacing, spacing), kPage - 2 * kBoxCorner,
      std::string(kNames[kind]) + " spacing " + std::to_string(state.range(1)));
}
BENCHMARK(BM_ObjectFill)->ArgsProduct({{0, 3, 4}, {50, 10}})->Unit(benchmark::kMillisecond);

// One cell: a 10-point box whose spacing leaves room for one object; 100 cells: an
// 85-point box at spacing 10, ten rows of ten.
void BM_PlexaCells(benchmark::State& state) {
  const bool many = state.range(0) == 100;
  FillBlock block = PlexaBlock();
  if (!many) WriteReal(block, kObjectSpacing, 100);
  Run(state, block, many ? 85 : 10,
      std::to_string(state.range(0)) + " cells of " + std::to_string(PatternFiles().plexaLines) + " lines");
}
BENCHMARK(BM_PlexaCells)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double one = reporter.rate("BM_PlexaCells/1"), hundred = reporter.rate("BM_PlexaCells/100");
  std::printf("patterns: %.1f x\n", one > 0 && hundred > 0 ? one / hundred : 0);
  return 0;
}
