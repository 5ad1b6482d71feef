// PNG output of surfaces through libpng.
#include <png.h>

#include <cerrno>
#include <new>
#include <vector>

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

// libpng reports errors by longjmp, so this frame holds no objects with destructors.
bool WriteRows(PngWriter& w, HFILE* file, const Surface& s, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, file, WriteToFile, FlushNothing);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_image(w.png, rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

// The surface's rows as 8-bit RGB.
void RgbRows(const Surface& s, std::vector<png_byte>& bytes, std::vector<png_bytep>& rows) {
  const size_t width = static_cast<size_t>(s.width);
  bytes.resize(width * static_cast<size_t>(s.height) * 3);
  rows.resize(static_cast<size_t>(s.height));
  for (int32_t y = 0; y < s.height; ++y) {
    png_bytep out = bytes.data() + static_cast<size_t>(y) * width * 3;
    rows[static_cast<size_t>(y)] = out;
    const Pixel* in = s.row(y);
    for (size_t x = 0; x < width; ++x) {
      out[3 * x] = static_cast<png_byte>(in[x] >> 16);
      out[3 * x + 1] = static_cast<png_byte>(in[x] >> 8);
      out[3 * x + 2] = static_cast<png_byte>(in[x]);
    }
  }
}

// The file written whole or not at all; errno tells why not.
bool WritePng(const Surface& s, const char* path) {
  std::vector<png_byte> bytes;
  std::vector<png_bytep> rows;
  RgbRows(s, bytes, rows);
  PngWriter writer;
  if (!writer.info) return false;
  ReplaceFile replace;
  if (!ReplaceBegin(replace, path)) return false;
  if (!WriteRows(writer, &replace.file, s, rows)) {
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
