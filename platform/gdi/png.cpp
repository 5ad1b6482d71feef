// PNG output of surfaces through libpng.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "gdi/zero_rows.h"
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
// rows are cut into bands of a few dozen rows, many more than threads, which several
// threads take in turn and deflate with zlib's fastest level and run-length matching,
// runs of rows that repeat the row above in deflate's fixed codes straight; every band
// but the last ends on a byte boundary without closing the stream, so the bands joined
// in order are one deflate stream.
constexpr Bytef kZlibHeader[2] = {0x78, 0x01};
constexpr unsigned kMostThreads = 16;
constexpr int32_t kBandRows = 64;
constexpr Bytef kUpFilter = 2;  // PNG's row-above filter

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
  out[0] = kUpFilter;
  Bytef* p = out + 1;
  for (int32_t x = 0; x < s.width; ++x) {
    const Pixel now = row[x], up = above ? above[x] : 0;
    *p++ = static_cast<Bytef>((now >> 16) - (up >> 16));
    *p++ = static_cast<Bytef>((now >> 8) - (up >> 8));
    *p++ = static_cast<Bytef>(now - up);
  }
}

// A row the same as the one above filters to zeros (blank paper mostly).
bool RepeatsRowAbove(const Surface& s, int32_t y) {
  return y > 0 && std::memcmp(s.row(y), s.row(y - 1), sizeof(Pixel) * static_cast<size_t>(s.width)) == 0;
}

// How many rows from y on, before bottom, repeat the row above.
int32_t RepeatedRowsFrom(const Surface& s, int32_t y, int32_t bottom) {
  int32_t rows = 0;
  while (y + rows < bottom && RepeatsRowAbove(s, y + rows)) ++rows;
  return rows;
}

// Runs of this many repeated rows or more skip zlib.
constexpr int32_t kFewestRepeatedRows = 8;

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

// One thread's deflater and row buffers, used band after band.
struct BandWriter {
  z_stream z{};
  bool ready = false;
  std::vector<Bytef> row, repeated;  // a filtered row; the filtered row of a repeat
  uLong repeatedAdler = 1;

  // The deflater is made last: nothing may throw once it holds memory.
  explicit BandWriter(const Surface& s) : row(1 + 3 * static_cast<size_t>(s.width)), repeated(row.size(), 0) {
    repeated[0] = kUpFilter;
    repeatedAdler = adler32(1, repeated.data(), static_cast<uInt>(repeated.size()));
    ready = deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK;
  }
  ~BandWriter() {
    if (ready) deflateEnd(&z);
  }
  BandWriter(const BandWriter&) = delete;
  BandWriter& operator=(const BandWriter&) = delete;

  void write(const Surface& s, Band& band, bool last) {
    if (!ready || deflateReset(&z) != Z_OK) return;
    bool ok = true, fed = false;
    for (int32_t y = band.top; ok && y < band.bottom;) {
      const int32_t repeats = RepeatedRowsFrom(s, y, band.bottom);
      if (repeats >= kFewestRepeatedRows) {
        // zlib's block ends on a byte boundary; zlib starts afresh after the rows.
        ok = (!fed || DeflateInto(z, band, Z_SYNC_FLUSH)) && deflateReset(&z) == Z_OK;
        gdi::AppendZeroRows(band.deflated, repeated.size(), repeats);
        for (int32_t i = 0; i < repeats; ++i) add(band, repeatedAdler);
        fed = false;
        y += repeats;
        continue;
      }
      const int32_t rows = std::max(repeats, 1);
      for (int32_t i = 0; ok && i < rows; ++i, ++y) {
        if (repeats > 0) {
          z.next_in = repeated.data();
          add(band, repeatedAdler);
        } else {
          FilterRow(s, y, row.data());
          z.next_in = row.data();
          add(band, adler32(1, row.data(), static_cast<uInt>(row.size())));
        }
        z.avail_in = static_cast<uInt>(row.size());
        ok = DeflateInto(z, band, Z_NO_FLUSH);
        fed = true;
      }
    }
    band.ok = ok && DeflateInto(z, band, last ? Z_FINISH : Z_SYNC_FLUSH);
  }

  // Counts one filtered row of the band, whose own sum is rowAdler.
  void add(Band& band, uLong rowAdler) const {
    band.adler = adler32_combine(band.adler, rowAdler, static_cast<z_off_t>(row.size()));
    band.length += row.size();
  }
};

// Takes the bands in turn until none is left; a band left not ok tells of a failure.
void DeflateBands(const Surface& s, std::vector<Band>& bands, std::atomic<size_t>& next) {
  try {
    BandWriter writer(s);
    for (size_t i = next++; i < bands.size(); i = next++) writer.write(s, bands[i], i + 1 == bands.size());
  } catch (const std::bad_alloc&) {
  }
}

std::vector<Band> DeflateRows(const Surface& s) {
  const int32_t count = (s.height + kBandRows - 1) / kBandRows;
  std::vector<Band> bands(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    bands[static_cast<size_t>(i)].top = i * kBandRows;
    bands[static_cast<size_t>(i)].bottom = std::min(s.height, (i + 1) * kBandRows);
  }
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  const auto threads = std::min(static_cast<size_t>(cores), bands.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < threads; ++i) helpers.emplace_back(DeflateBands, std::cref(s), std::ref(bands), std::ref(next));
  DeflateBands(s, bands, next);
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
