// Bitmap files and image painting: reading and writing a large bitmap file beside the
// plain file transfer of the same bytes, and a rotated image painted by the engine
// beside Cairo painting it with nearest-neighbour sampling.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/kernel.h"
#include "report.h"
#include "vxcore.h"

namespace {

constexpr int kFileWidth = 3000, kFileHeight = 2000;
constexpr int kImageWidth = 400, kImageHeight = 300;
constexpr int kCanvasWidth = 1440, kCanvasHeight = 1080;
constexpr double kAngle = 30, kScale = 2;
// Device pixels the rotated image covers.
constexpr double kPaintedPixels = kImageWidth * kImageHeight * kScale * kScale;

plat::COLORREF PixelAt(int x, int y) {
  return plat::RGB(static_cast<plat::BYTE>(x * 7), static_cast<plat::BYTE>(y * 3), static_cast<plat::BYTE>(x ^ y));
}

// A memory DC with a bitmap of the screen's depth.
using Surface = plat::MemoryBitmap;

std::unique_ptr<Surface> Picture(int w, int h) {
  auto s = std::make_unique<Surface>(plat::HDC{}, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) plat::SetPixel(s->dc(), x, y, PixelAt(x, y));
  return s;
}

const std::string& Folder() {
  static const std::string folder = [] {
    std::string f = plat::TempDirectory() + "/bench_bitmap.XXXXXX";
    return std::string(mkdtemp(f.data()));
  }();
  return folder;
}

const std::string& LargeFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "/large.bmp";
    const auto picture = Picture(kFileWidth, kFileHeight);
    VX_WRITEBITMAPFILE(picture->dc(), p.c_str(), picture->bitmap());
    return p;
  }();
  return path;
}

void CountPixels(benchmark::State& state, double pixelsPerRun) {
  state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * pixelsPerRun));
}

void BM_ReadDibFile(benchmark::State& state) {
  const std::string& path = LargeFile();
  for (auto _ : state) {
    plat::HGLOBAL header, bits;
    if (VX_READDIBFILE(path.c_str(), &header, &bits) != 0) state.SkipWithError("read failed");
    plat::GlobalFree(header);
    plat::GlobalFree(bits);
  }
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_ReadDibFile)->Unit(benchmark::kMillisecond);

void BM_ReadBitmapFile(benchmark::State& state) {
  const std::string& path = LargeFile();
  for (auto _ : state) {
    const plat::HBITMAP bitmap = VX_READBITMAPFILE(path.c_str());
    if (!bitmap) state.SkipWithError("read failed");
    plat::DeleteObject(bitmap);
  }
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_ReadBitmapFile)->Unit(benchmark::kMillisecond);

void BM_WriteBitmapFile(benchmark::State& state) {
  const auto picture = Picture(kFileWidth, kFileHeight);
  const std::string path = Folder() + "/written.bmp";
  for (auto _ : state)
    if (VX_WRITEBITMAPFILE(picture->dc(), path.c_str(), picture->bitmap()) != 0) state.SkipWithError("write failed");
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_WriteBitmapFile)->Unit(benchmark::kMillisecond);

// The peer of the file benchmarks: the same bytes read and written in one transfer.
void BM_PlainFileRead(benchmark::State& state) {
  std::vector<char> bytes(static_cast<size_t>(kFileWidth) * kFileHeight * 3 + 54);
  for (auto _ : state) {
    FILE* f = std::fopen(LargeFile().c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

void BM_PlainFileWrite(benchmark::State& state) {
  const std::vector<char> bytes(static_cast<size_t>(kFileWidth) * kFileHeight * 3 + 54, 7);
  const std::string path = Folder() + "/plain.bin";
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    benchmark::DoNotOptimize(std::fwrite(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond);

// The image painted rotated and doubled about the canvas centre; with state.range(0) a
// circular clip path as well.
void BM_RotatedImage(benchmark::State& state) {
  Surface canvas(plat::HDC{}, kCanvasWidth, kCanvasHeight);
  const auto picture = Picture(kImageWidth, kImageHeight);
  int16_t ctx = 0;
  VX_START(&ctx);
  const IntRect bounds{0, 0, kCanvasWidth, kCanvasHeight};
  VX_AUTOSETUP(ctx, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
  if (state.range(0)) {
    VX_ARC(ctx, kCanvasWidth / 2.0, kCanvasHeight / 2.0, 420, 0, 360);
    VX_CLIP(ctx);
    VX_NEWPATH(ctx);
  }
  VX_TRANSLATE(ctx, kCanvasWidth / 2.0, kCanvasHeight / 2.0, nullptr);
  VX_ROTATE(ctx, kAngle, nullptr);
  VX_SCALE(ctx, kImageWidth * kScale, kImageHeight * kScale, nullptr);
  VX_TRANSLATE(ctx, -0.5, -0.5, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    Surface copy(plat::HDC{}, kImageWidth, kImageHeight);
    plat::BitBlt(copy.dc(), 0, 0, kImageWidth, kImageHeight, picture->dc(), 0, 0, plat::SRCCOPY);
    const plat::HBITMAP bitmap = copy.release();
    state.ResumeTiming();
    VX_IMAGEWINBMP(ctx, canvas.dc(), bitmap, 3, plat::HPALETTE{});
  }
  VX_QUIT(&ctx);
  CountPixels(state, kPaintedPixels);
}
BENCHMARK(BM_RotatedImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CairoRotatedImage(benchmark::State& state) {
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCanvasWidth, kCanvasHeight);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kImageWidth, kImageHeight);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
  const int stride = cairo_image_surface_get_stride(image) / 4;
  for (int y = 0; y < kImageHeight; ++y)
    for (int x = 0; x < kImageWidth; ++x) {
      const plat::COLORREF c = PixelAt(x, y);
      data[y * stride + x] = uint32_t{plat::GetRValue(c)} << 16 | uint32_t{plat::GetGValue(c)} << 8 | plat::GetBValue(c);
    }
  cairo_surface_mark_dirty(image);
  cairo_t* cr = cairo_create(canvas);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (state.range(0)) {
    cairo_arc(cr, kCanvasWidth / 2.0, kCanvasHeight / 2.0, 420, 0, 2 * M_PI);
    cairo_clip(cr);
  }
  cairo_translate(cr, kCanvasWidth / 2.0, kCanvasHeight / 2.0);
  cairo_rotate(cr, -kAngle * M_PI / 180);
  cairo_scale(cr, kScale, kScale);
  cairo_translate(cr, -kImageWidth / 2.0, -kImageHeight / 2.0);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  for (auto _ : state) {
    cairo_paint(cr);
    cairo_surface_flush(canvas);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  cairo_surface_destroy(canvas);
  CountPixels(state, kPaintedPixels);
}
BENCHMARK(BM_CairoRotatedImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  std::remove((Folder() + "/large.bmp").c_str());
  std::remove((Folder() + "/written.bmp").c_str());
  std::remove((Folder() + "/plain.bin").c_str());
  std::remove(Folder().c_str());
  std::printf("bitmap: %.1f Mpixel/s\n", reporter.rate("BM_RotatedImage/0") / 1e6);
  return 0;
}
