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

// The rows of one write: the band's first `count` rows, the picture's next ones; above
// is the picture's row before them (null before its first row).
struct Rows {
  const Surface& s;
  int32_t count;
  const Pixel* above;
  bool endsPicture;  // the last of them is the picture's last row

  const Pixel* rowAbove(int32_t y) const { return y > 0 ? s.row(y - 1) : above; }
};

// Each pixel is 0x00RRGGBB; the filtered bytes are the differences from the row above.
void FilterRow(const Rows& r, int32_t y, Bytef* out) {
  const Pixel* row = r.s.row(y);
  const Pixel* above = r.rowAbove(y);
  out[0] = kUpFilter;
  Bytef* p = out + 1;
  for (int32_t x = 0; x < r.s.width; ++x) {
    const Pixel now = row[x], up = above ? above[x] : 0;
    *p++ = static_cast<Bytef>((now >> 16) - (up >> 16));
    *p++ = static_cast<Bytef>((now >> 8) - (up >> 8));
    *p++ = static_cast<Bytef>(now - up);
  }
}

// A row the same as the one above filters to zeros (blank paper mostly).
bool RepeatsRowAbove(const Rows& r, int32_t y) {
  const Pixel* above = r.rowAbove(y);
  return above && std::memcmp(r.s.row(y), above, sizeof(Pixel) * static_cast<size_t>(r.s.width)) == 0;
}

// How many rows from y on, before bottom, repeat the row above.
int32_t RepeatedRowsFrom(const Rows& r, int32_t y, int32_t bottom) {
  int32_t rows = 0;
  while (y + rows < bottom && RepeatsRowAbove(r, y + rows)) ++rows;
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
  explicit BandWriter(int32_t width) : row(1 + 3 * static_cast<size_t>(width)), repeated(row.size(), 0) {
    repeated[0] = kUpFilter;
    repeatedAdler = adler32(1, repeated.data(), static_cast<uInt>(repeated.size()));
    ready = deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK;
  }
  ~BandWriter() {
    if (ready) deflateEnd(&z);
  }
  BandWriter(const BandWriter&) = delete;
  BandWriter& operator=(const BandWriter&) = delete;

  void write(const Rows& r, Band& band, bool last) {
    if (!ready || deflateReset(&z) != Z_OK) return;
    bool ok = true, fed = false;
    for (int32_t y = band.top; ok && y < band.bottom;) {
      const int32_t repeats = RepeatedRowsFrom(r, y, band.bottom);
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
          FilterRow(r, y, row.data());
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
void DeflateBands(const Rows& r, std::vector<Band>& bands, std::atomic<size_t>& next) {
  try {
    BandWriter writer(r.s.width);
    for (size_t i = next++; i < bands.size(); i = next++)
      writer.write(r, bands[i], r.endsPicture && i + 1 == bands.size());
  } catch (const std::bad_alloc&) {
  }
}

std::vector<Band> DeflateRows(const Rows& r) {
  const int32_t count = (r.count + kBandRows - 1) / kBandRows;
  std::vector<Band> bands(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    bands[static_cast<size_t>(i)].top = i * kBandRows;
    bands[static_cast<size_t>(i)].bottom = std::min(r.count, (i + 1) * kBandRows);
  }
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  const auto threads = std::min(static_cast<size_t>(cores), bands.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < threads; ++i) helpers.emplace_back(DeflateBands, std::cref(r), std::ref(bands), std::ref(next));
  DeflateBands(r, bands, next);
  for (std::thread& helper : helpers) helper.join();
  return bands;
}

bool AllDeflated(const std::vector<Band>& bands) {
  return std::all_of(bands.begin(), bands.end(), [](const Band& band) { return band.ok; });
}

constexpr png_byte kIdat[5] = "IDAT";

// libpng reports errors by longjmp, so these frames hold no objects with destructors;
// the header and the end are libpng's, the image data is written as chunks of ours.
bool WriteHeader(PngWriter& w, HFILE* file, int32_t width, int32_t height) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, file, WriteToFile, FlushNothing);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_chunk(w.png, kIdat, kZlibHeader, sizeof kZlibHeader);
  return true;
}

bool WriteBands(PngWriter& w, const std::vector<Band>& bands) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  for (const Band& band : bands) png_write_chunk(w.png, kIdat, band.deflated.data(), band.deflated.size());
  return true;
}

// The zlib stream's check value, then the end.
bool WriteEnd(PngWriter& w, uLong adler) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  const png_byte trailer[4] = {static_cast<png_byte>(adler >> 24), static_cast<png_byte>(adler >> 16),
                               static_cast<png_byte>(adler >> 8), static_cast<png_byte>(adler)};
  png_write_chunk(w.png, kIdat, trailer, sizeof trailer);
  static constexpr png_byte kIend[5] = "IEND";
  png_write_chunk(w.png, kIend, nullptr, 0);
  return true;
}

}  // namespace

struct PngStream::State {
  PngWriter writer;
  ReplaceFile replace;
  int32_t width = 0, height = 0, written = 0;
  uLong adler = 1;
  std::vector<Pixel> lastRow;  // the picture's last row written, for the filter
};

PngStream::PngStream() = default;

PngStream::~PngStream() {
  const int error = errno;
  abandon(error);
  errno = error;
}

bool PngStream::abandon(int error) {
  if (state_) ReplaceAbandon(state_->replace);
  state_.reset();
  errno = error;
  return false;
}

bool PngStream::begin(const char* path, int32_t width, int32_t height) {
  abandon(0);
  if (!path || width <= 0 || height <= 0) return abandon(EINVAL);
  try {
    state_ = std::make_unique<State>();
  } catch (const std::bad_alloc&) {
    return abandon(ENOMEM);
  }
  State& st = *state_;
  st.width = width;
  st.height = height;
  if (!st.writer.info || !ReplaceBegin(st.replace, path)) return abandon(errno != 0 ? errno : ENOMEM);
  if (!WriteHeader(st.writer, &st.replace.file, width, height)) return abandon(errno);
  return true;
}

bool PngStream::write(const Surface& band, int32_t rows) {
  if (!state_) return abandon(EINVAL);
  State& st = *state_;
  if (band.width != st.width || rows <= 0 || rows > band.height || rows > st.height - st.written)
    return abandon(EINVAL);
  try {
    const Rows r{band, rows, st.written > 0 ? st.lastRow.data() : nullptr, st.written + rows == st.height};
    const std::vector<Band> bands = DeflateRows(r);
    if (!AllDeflated(bands)) return abandon(ENOMEM);
    if (!WriteBands(st.writer, bands)) return abandon(errno);
    for (const Band& b : bands) st.adler = adler32_combine(st.adler, b.adler, static_cast<z_off_t>(b.length));
    st.lastRow.assign(band.row(rows - 1), band.row(rows - 1) + band.width);
  } catch (const std::bad_alloc&) {
    return abandon(ENOMEM);
  }
  st.written += rows;
  return true;
}

bool PngStream::finish() {
  if (!state_ || state_->written != state_->height) return abandon(EINVAL);
  if (!WriteEnd(state_->writer, state_->adler)) return abandon(errno);
  const bool committed = ReplaceCommit(state_->replace);
  const int error = errno;
  state_.reset();
  errno = error;
  return committed;
}

bool WriteSurfacePng(const Surface& s, const char* path) {
  if (!path || s.width <= 0 || s.height <= 0) return false;
  PngStream png;
  return png.begin(path, s.width, s.height) && png.write(s, s.height) && png.finish();
}

}  // namespace plat
