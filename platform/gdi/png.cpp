// PNG output of surfaces through libpng.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "plat/surface.h"

namespace plat {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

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

// libpng reports errors by longjmp, so this frame holds no objects with destructors.
bool WriteRows(PngWriter& w, FILE* file, const Surface& s, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, file);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_image(w.png, rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

bool WriteSurfacePng(const Surface& s, const char* path) {
  if (!path || s.width <= 0 || s.height <= 0) return false;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wb"));
  if (!file) return false;
  PngWriter writer;
  if (!writer.info) return false;
  const size_t width = static_cast<size_t>(s.width);
  std::vector<png_byte> bytes(width * static_cast<size_t>(s.height) * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(s.height));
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
  if (!WriteRows(writer, file.get(), s, rows)) return false;
  return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

}  // namespace plat
