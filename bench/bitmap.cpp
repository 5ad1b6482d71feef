// Bitmap files and image painting: reading and writing a large bitmap file beside the
// plain file transfer of the same bytes (the raw read, and the read into a device
// bitmap), and a rotated image painted by the engine beside Cairo painting it with
// nearest-neighbour sampling.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cairo_pixels.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "report.h"
#include "vxcore.h"

namespace {

// Each file benchmark does its work once untimed, checks the result with Require, then repeats it
// in the timed loop and reports pixels per run. The reads share one file that LargeFile writes on
// first use in the temporary folder from Folder. The two image benchmarks build the same picture
// from PixelAt and the same placement on the canvas, once through the engine's calls and once
// through Cairo's, so their rates can be divided. main runs them all, removes the files and then
// the folder, and prints the ratios.
constexpr int kFileWidth = 3000, kFileHeight = 2000;
constexpr int kImageWidth = 400, kImageHeight = 300;
constexpr int kCanvasWidth = 1440, kCanvasHeight = 1080;
constexpr double kAngle = 30, kScale = 2;
// Device pixels the rotated image covers.
constexpr double kPaintedPixels = kImageWidth * kImageHeight * kScale * kScale;

// The casts keep the low 8 bits, so the colours wrap: at (40, 100) red is 280 - 256 = 24, green
// 300 - 256 = 44 and blue 40 ^ 100 = 76. Black comes up only where x and y are both multiples of
// 256, which lets the image benchmarks take a non-black centre as proof of painting.
plat::COLORREF PixelAt(int x, int y) {
  return plat::RGB(static_cast<plat::BYTE>(x * 7), static_cast<plat::BYTE>(y * 3), static_cast<plat::BYTE>(x ^ y));
}

// A memory DC with a bitmap of the screen's depth.
using Surface = plat::MemoryBitmap;

// Sets the pixels one call at a time, 6,000,000 calls for the large file, so it belongs outside
// the timed loops. The caller owns the surface, and must keep it while its DC or bitmap is in use.
std::unique_ptr<Surface> Picture(int w, int h) {
  auto s = std::make_unique<Surface>(plat::HDC{}, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) plat::SetPixel(s->dc(), x, y, PixelAt(x, y));
  return s;
}

// The static makes the folder on the first call and gives the same one afterwards. mkdtemp writes
// the unique name over the X's in place, hence the writable f.data().
const std::string& Folder() {
  static const std::string folder = [] {
    std::string f = plat::TempDirectory() + "/bench_bitmap.XXXXXX";
    return std::string(mkdtemp(f.data()));
  }();
  return folder;
}

// The file is written once per process, whichever benchmark asks first. The write's result is not
// looked at here; each benchmark that reads the file checks its own first read instead.
const std::string& LargeFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "/large.bmp";
    const auto picture = Picture(kFileWidth, kFileHeight);
    VX_WRITEBITMAPFILE(picture->dc(), p.c_str(), picture->bitmap());
    return p;
  }();
  return path;
}

// Both sides of a ratio must pass the same pixelsPerRun, or dividing their rates no longer
// compares times.
void CountPixels(benchmark::State& state, double pixelsPerRun) {
  state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * pixelsPerRun));
}

// Reads the file as a DIB and frees it; false when the read failed.
bool ReadDib(const std::string& path) {
  // The handles have no initial value, so they may be freed only after the call has returned 0.
  // Both belong to this function then, and each needs its own GlobalFree.
  plat::HGLOBAL header, bits;
  if (VX_READDIBFILE(path.c_str(), &header, &bits) != 0) return false;
  plat::GlobalFree(header);
  plat::GlobalFree(bits);
  return true;
}

void BM_ReadDibFile(benchmark::State& state) {
  const std::string& path = LargeFile();
  // This first read also makes LargeFile create the file, so neither its writing nor the check
  // falls inside the timed loop.
  bench::Require(ReadDib(path), "VX_READDIBFILE failed on " + path);
  for (auto _ : state) ReadDib(path);
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_ReadDibFile)->Unit(benchmark::kMillisecond);

// Reads the file into a device bitmap and frees it; false when the read failed or the
// bitmap is not the file's size.
bool ReadBitmap(const std::string& path) {
  const plat::HBITMAP bitmap = VX_READBITMAPFILE(path.c_str());
  plat::BITMAP size{};
  // The order of the tests matters: GetObject is asked only about a bitmap that exists, and the
  // size is compared only once GetObject has filled it in.
  const bool read = bitmap && plat::GetObject(bitmap, sizeof size, &size) != 0 && size.bmWidth == kFileWidth &&
                    size.bmHeight == kFileHeight;
  plat::DeleteObject(bitmap);
  return read;
}

void BM_ReadBitmapFile(benchmark::State& state) {
  const std::string& path = LargeFile();
  bench::Require(ReadBitmap(path), "VX_READBITMAPFILE failed on " + path);
  for (auto _ : state) ReadBitmap(path);
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_ReadBitmapFile)->Unit(benchmark::kMillisecond);

void BM_WriteBitmapFile(benchmark::State& state) {
  const auto picture = Picture(kFileWidth, kFileHeight);
  const std::string path = Folder() + "/written.bmp";
  // The file is read back as a bitmap, so a write that returns 0 but leaves an unreadable file or
  // one of another size also stops the run.
  bench::Require(VX_WRITEBITMAPFILE(picture->dc(), path.c_str(), picture->bitmap()) == 0 && ReadBitmap(path),
                 "VX_WRITEBITMAPFILE failed on " + path);
  // Each run writes over the same path, so the loop leaves a single file behind.
  for (auto _ : state) VX_WRITEBITMAPFILE(picture->dc(), path.c_str(), picture->bitmap());
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_WriteBitmapFile)->Unit(benchmark::kMillisecond);

// The peer of the file benchmarks: the same bytes read and written in one transfer.
// The bytes read; 0 when the file cannot be opened.
size_t ReadPlain(const std::string& path, std::vector<char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  // With an element size of 1 the result is a count of bytes. It is never more than bytes.size(),
  // so the caller's buffer decides how much is read.
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return read;
}

void BM_PlainFileRead(benchmark::State& state) {
  // 3000 x 2000 x 3 + 54 = 18,000,054 bytes. A row takes 9000 bytes, a multiple of 4, so a BMP
  // file needs no padding at the row ends; with a width that does need it, this sum would fall
  // short of the file.
  std::vector<char> bytes(static_cast<size_t>(kFileWidth) * kFileHeight * 3 + 54);
  bench::Require(ReadPlain(LargeFile(), bytes) == bytes.size(), "the plain read did not read the whole file");
  for (auto _ : state) benchmark::DoNotOptimize(ReadPlain(LargeFile(), bytes));
  CountPixels(state, kFileWidth * kFileHeight);
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

// The bytes written and flushed; 0 when the file cannot be made.
size_t WritePlain(const std::string& path, const std::vector<char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
  // fwrite may leave data in the stdio buffer, and a failure to write that part shows only when
  // fclose flushes it. The count is therefore trusted only if fclose succeeds.
  return std::fclose(f) == 0 ? written : 0;
}

void BM_PlainFileWrite(benchmark::State& state) {
  const std::vector<char> bytes(static_cast<size_t>(kFileWidth) * kFileHeight * 3 + 54, 7);
  const std::string path = Folder() + "/plain.bin";
  bench::Require(WritePlain(path, bytes) == bytes.size(), "the plain write did not write the whole file");
  for (auto _ : state) benchmark::DoNotOptimize(WritePlain(path, bytes));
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
  // The clip is made before the transforms, so the circle is in canvas units. Its radius of 420
  // lies between the doubled image's half height, 300, and its half diagonal, 500, so it really
  // cuts the corners off. VX_NEWPATH keeps the arc from staying behind as the current path.
  if (state.range(0)) {
    VX_ARC(ctx, kCanvasWidth / 2.0, kCanvasHeight / 2.0, 420, 0, 360);
    VX_CLIP(ctx);
    VX_NEWPATH(ctx);
  }
  // The image fills the unit square, which the calls map from last to first: (0, 0) moves to
  // (-0.5, -0.5), scales to (-400, -300), turns by 30 degrees and lands around (720, 540).
  // Changing the order would move the image's centre off the canvas centre. The turned image spans
  // about 993 x 920 pixels, so it fits the canvas whole.
  VX_TRANSLATE(ctx, kCanvasWidth / 2.0, kCanvasHeight / 2.0, nullptr);
  VX_ROTATE(ctx, kAngle, nullptr);
  VX_SCALE(ctx, kImageWidth * kScale, kImageHeight * kScale, nullptr);
  VX_TRANSLATE(ctx, -0.5, -0.5, nullptr);
  // Gives every paint a bitmap of its own. release() takes the handle out of the local surface,
  // which would otherwise dispose of it on return, and nothing here uses or frees it once it has
  // been passed to VX_IMAGEWINBMP.
  const auto copyOfPicture = [&] {
    Surface copy(plat::HDC{}, kImageWidth, kImageHeight);
    plat::BitBlt(copy.dc(), 0, 0, kImageWidth, kImageHeight, picture->dc(), 0, 0, plat::SRCCOPY);
    return copy.release();
  };
  VX_IMAGEWINBMP(ctx, canvas.dc(), copyOfPicture(), 3, plat::HPALETTE{});
  // The canvas centre shows the middle of the picture, where PixelAt(200, 150) is (120, 194, 94),
  // so black there means the image did not arrive.
  bench::Require(plat::GetPixel(canvas.dc(), kCanvasWidth / 2, kCanvasHeight / 2) != plat::RGB(0, 0, 0),
                 "VX_IMAGEWINBMP painted nothing at the canvas centre");
  for (auto _ : state) {
    // Making the copy is kept out of the time, since Cairo paints from one surface throughout and
    // makes no copies.
    state.PauseTiming();
    const plat::HBITMAP bitmap = copyOfPicture();
    state.ResumeTiming();
    VX_IMAGEWINBMP(ctx, canvas.dc(), bitmap, 3, plat::HPALETTE{});
  }
  VX_QUIT(&ctx);
  // The count stays at 400 x 300 x 4 = 480,000 under the clip too, though fewer pixels are
  // painted. The Cairo side counts the same way, so the ratio holds.
  CountPixels(state, kPaintedPixels);
}
BENCHMARK(BM_RotatedImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CairoRotatedImage(benchmark::State& state) {
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCanvasWidth, kCanvasHeight);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kImageWidth, kImageHeight);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
  // Cairo gives the stride in bytes; dividing by 4 turns it into an index step for the uint32_t
  // pixels. Rows must be stepped by it and not by the width.
  const int stride = cairo_image_surface_get_stride(image) / 4;
  for (int y = 0; y < kImageHeight; ++y)
    for (int x = 0; x < kImageWidth; ++x) {
      const plat::COLORREF c = PixelAt(x, y);
      data[y * stride + x] = uint32_t{plat::GetRValue(c)} << 16 | uint32_t{plat::GetGValue(c)} << 8 | plat::GetBValue(c);
    }
  // Cairo has to be told that the pixels were written behind its back, before it next reads the
  // surface.
  cairo_surface_mark_dirty(image);
  cairo_t* cr = cairo_create(canvas);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (state.range(0)) {
    cairo_arc(cr, kCanvasWidth / 2.0, kCanvasHeight / 2.0, 420, 0, 2 * M_PI);
    cairo_clip(cr);
  }
  cairo_translate(cr, kCanvasWidth / 2.0, kCanvasHeight / 2.0);
  // Cairo's y axis points down, where a positive angle turns clockwise on the canvas; the minus
  // sign makes this a counterclockwise turn.
  cairo_rotate(cr, -kAngle * M_PI / 180);
  // One unit is an image pixel here, not the whole image as in the engine's version, so the scale
  // is 2 and the centring shift is (-200, -150).
  cairo_scale(cr, kScale, kScale);
  cairo_translate(cr, -kImageWidth / 2.0, -kImageHeight / 2.0);
  // The source is fixed to the transform in force at this call, so it must follow the translate,
  // rotate and scale. The filter belongs to the pattern this call creates and can be set only
  // afterwards.
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  bench::Require(
      cairo_status(cr) == CAIRO_STATUS_SUCCESS && bench::CairoPixel(canvas, kCanvasWidth / 2, kCanvasHeight / 2) != 0,
      "Cairo painted nothing at the canvas centre");
  for (auto _ : state) {
    cairo_paint(cr);
    // The flush keeps any drawing Cairo has put off inside the timed run.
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
  // Benchmarks left out by a filter made no file, and remove then simply fails. The folder goes
  // last because it can be removed only when empty.
  std::remove((Folder() + "/large.bmp").c_str());
  std::remove((Folder() + "/written.bmp").c_str());
  std::remove((Folder() + "/plain.bin").c_str());
  std::remove(Folder().c_str());
  const double raw = reporter.rate("BM_PlainFileRead"), device = reporter.rate("BM_ReadBitmapFile");
  // Both benchmarks count the same pixels per run, so the ratio of rates turned over is the ratio
  // of times: 3 against 1 prints 3.0.
  if (raw > 0 && device > 0) std::printf("the read into a device bitmap takes %.1f x the raw read\n", raw / device);
  bench::PrintWorstRatio("bitmap",
                         reporter.ratios({{"BM_RotatedImage/0", "BM_CairoRotatedImage/0"},
                                          {"BM_RotatedImage/1", "BM_CairoRotatedImage/1"}}),
                         "Cairo");
  return 0;
}
