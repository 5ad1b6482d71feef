// PNG output of surfaces through libpng.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>
#include <thread>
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

// The image data as one zlib stream: each row a filter byte and its RGB bytes, filtered
// against the row above (page artwork is flat, so most rows become runs of zeros). The
// rows are cut into bands that several threads deflate at once with zlib's fastest
// level and run-length matching; every band but the last ends on a byte boundary
// without closing the stream, so the bands joined in order are one deflate stream.
constexpr Bytef kZlibHeader[2] = {0x78, 0x01};
constexpr unsigned kMostThreads = 8;
constexpr int32_t kFewestBandRows = 64;

struct Band {
  int32_t top = 0, bottom = 0;
  std::vector<Bytef> deflated;
  uLong adler = 1;
  uLong length = 0;
  bool ok = false;
};

// Each pixel is 0x00RRGGBB; the filtered bytes are the differences from the row above.
void FilterRow(const Surface& s, int32_t y, Bytef* out) {
  const Pixel* row = s.row(y);
  const Pixel* above = y > 0 ? s.row(y - 1) : nullptr;
  out[0] = 2;  // PNG's row-above filter
  Bytef* p = out + 1;
  for (int32_t x = 0; x < s.width; ++x) {
    const Pixel now = row[x], up = above ? above[x] : 0;
    *p++ = static_cast<Bytef>((now >> 16) - (up >> 16));
    *p++ = static_cast<Bytef>((now >> 8) - (up >> 8));
    *p++ = static_cast<Bytef>(now - up);
  }
}

// Deflates what z holds onto the band's bytes; with Z_FINISH, up to the stream's end.
bool DeflateInto(z_stream& z, Band& band, int flush) {
  Bytef out[16384];
  int result = Z_OK;
  do {
    z.next_out = out;
    z.avail_out = sizeof out;
    result = deflate(&z, flush);
    if (result == Z_STREAM_ERROR) return false;
    band.deflated.insert(band.deflated.end(), out, out + (sizeof out - z.avail_out));
  } while (z.avail_out == 0);
  return z.avail_in == 0 && (flush != Z_FINISH || result == Z_STREAM_END);
}

void DeflateBand(const Surface& s, Band& band, bool last) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
  try {
    std::vector<Bytef> row(1 + 3 * static_cast<size_t>(s.width));
    bool ok = true;
    for (int32_t y = band.top; ok && y < band.bottom; ++y) {
      FilterRow(s, y, row.data());
      band.adler = adler32(band.adler, row.data(), static_cast<uInt>(row.size()));
      band.length += row.size();
      z.next_in = row.data();
      z.avail_in = static_cast<uInt>(row.size());
      ok = DeflateInto(z, band, Z_NO_FLUSH);
    }
    band.ok = ok && DeflateInto(z, band, last ? Z_FINISH : Z_SYNC_FLUSH);
  } catch (const std::bad_alloc&) {
    band.ok = false;
  }
  deflateEnd(&z);
}

std::vector<Band> DeflateRows(const Surface& s) {
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads));
  const int32_t count = std::clamp<int32_t>(s.height / kFewestBandRows, 1, static_cast<int32_t>(cores));
  std::vector<Band> bands(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    bands[static_cast<size_t>(i)].top = s.height * i / count;
    bands[static_cast<size_t>(i)].bottom = s.height * (i + 1) / count;
  }
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < bands.size(); ++i)
    helpers.emplace_back(DeflateBand, std::cref(s), std::ref(bands[i]), i + 1 == bands.size());
  DeflateBand(s, bands[0], bands.size() == 1);
  for (std::thread& helper : helpers) helper.join();
  return bands;
}

void WriteImageData(png_structp png, const std::vector<Band>& bands) {
  static constexpr png_byte kIdat[5] = "IDAT";
  png_write_chunk(png, kIdat, kZlibHeader, sizeof kZlibHeader);
  uLong adler = 1;
  for (const Band& band : bands) {
    png_write_chunk(png, kIdat, band.deflated.data(), band.deflated.size());
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
  }
  const png_byte trailer[4] = {static_cast<png_byte>(adler >> 24), static_cast<png_byte>(adler >> 16),
                               static_cast<png_byte>(adler >> 8), static_cast<png_byte>(adler)};
  png_write_chunk(png, kIdat, trailer, sizeof trailer);
}

bool AllDeflated(const std::vector<Band>& bands) {
  return std::all_of(bands.begin(), bands.end(), [](const Band& band) { return band.ok; });
}

// libpng reports errors by longjmp, so this frame holds no objects with destructors;
// the header and the end are libpng's, the image data is written as chunks of ours.
bool WriteChunks(PngWriter& w, HFILE* file, const Surface& s, const std::vector<Band>& bands) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, file, WriteToFile, FlushNothing);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  WriteImageData(w.png, bands);
  static constexpr png_byte kIend[5] = "IEND";
  png_write_chunk(w.png, kIend, nullptr, 0);
  return true;
}

bool WriteRows(PngWriter& w, HFILE* file, const Surface& s) {
  const std::vector<Band> bands = DeflateRows(s);
  if (!AllDeflated(bands)) {
    errno = ENOMEM;
    return false;
  }
  return WriteChunks(w, file, s, bands);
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
