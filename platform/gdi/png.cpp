// PNG output of surfaces through libpng.
#include <png.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <new>

#include "plat/kernel.h"
#include "plat/surface.h"

namespace plat {

namespace {

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngWriter() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png) info = png_create_info_struct(png);
  }
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
};

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  const HFILE file = *static_cast<HFILE*>(png_get_io_ptr(png));
  if (_lwrite(file, data, static_cast<uint32_t>(length)) != static_cast<int32_t>(length)) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// Each pixel is 0x00RRGGBB, so in memory (little-endian) a row is B, G, R, filler: libpng
// swaps and strips that into RGB itself, reading the surface's rows in place. Page
// artwork is flat: the row-above filter with zlib's fastest level and run-length matching
// keeps the file small at a fraction of the default settings' time.
void UseSurfaceLayout(png_structp png) {
  static_assert(std::endian::native == std::endian::little);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
}

// libpng reports errors by longjmp, so this frame holds no objects with destructors.
bool WriteRows(PngWriter& w, HFILE* file, const Surface& s) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, file, WriteToFile, FlushNothing);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  UseSurfaceLayout(w.png);
  for (int32_t y = 0; y < s.height; ++y) png_write_row(w.png, reinterpret_cast<png_const_bytep>(s.row(y)));
  png_write_end(w.png, nullptr);
  return true;
}

// The file written whole or not at all; errno tells why not.
bool WritePng(const Surface& s, const char* path) {
  PngWriter writer;
  if (!writer.info) return false;
  ReplaceFile replace;
  if (!ReplaceBegin(replace, path)) return false;
  if (!WriteRows(writer, &replace.file, s)) {
    const int error = errno;
    ReplaceAbandon(replace);
    errno = error;
    return false;
  }
  return ReplaceCommit(replace);
}

}  // namespace

bool WriteSurfacePng(const Surface& s, const char* path) {
  if (!path || s.width <= 0 || s.height <= 0) return false;
  try {
    return WritePng(s, path);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
}

}  // namespace plat
