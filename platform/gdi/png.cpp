// PNG output of surfaces through libpng.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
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

// The bands of the rows of each write, deflated by threads that live as long as the
// stream, each with its own deflater made once; a band left not ok tells of a failure.
class Deflaters {
 public:
  explicit Deflaters(int32_t width) : width_(width) {}
  ~Deflaters() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  Deflaters(const Deflaters&) = delete;
  Deflaters& operator=(const Deflaters&) = delete;

  // Deflates the rows' bands while the caller goes on; the threads start with the first.
  void start(const Rows& rows) {
    std::vector<Band> bands(static_cast<size_t>((rows.count + kBandRows - 1) / kBandRows));
    for (size_t i = 0; i < bands.size(); ++i) {
      bands[i].top = static_cast<int32_t>(i) * kBandRows;
      bands[i].bottom = std::min(rows.count, bands[i].top + kBandRows);
    }
    if (threads_.empty()) startThreads(bands.size());
    const std::lock_guard lock(mutex_);
    bands_.swap(bands);
    rows_.emplace(rows);
    next_ = 0;
    finished_ = 0;
    ++generation_;
    if (threads_.empty()) deflateHere();
    wake_.notify_all();
  }

  // The bands of the rows started last, once every one is deflated.
  const std::vector<Band>& wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ == threads_.size(); });
    return bands_;
  }

 private:
  // As many threads as bands, up to one per core; threads that cannot be started leave
  // their bands to the others.
  void startThreads(size_t bands) {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    const size_t count = std::min(static_cast<size_t>(cores), bands);
    threads_.reserve(count);
    try {
      for (size_t i = 0; i < count; ++i) threads_.emplace_back(&Deflaters::run, this);
    } catch (const std::system_error&) {
    }
  }

  void run() {
    std::unique_ptr<BandWriter> writer;
    try {
      writer = std::make_unique<BandWriter>(width_);
    } catch (const std::bad_alloc&) {
    }
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      lock.unlock();
      if (writer) take(*writer);
      lock.lock();
      if (++finished_ == threads_.size()) done_.notify_all();
    }
  }

  // Takes the bands in turn until none is left, or memory runs short.
  void take(BandWriter& writer) {
    const Rows& rows = *rows_;
    try {
      for (size_t i = next_++; i < bands_.size(); i = next_++)
        writer.write(rows, bands_[i], rows.endsPicture && i + 1 == bands_.size());
    } catch (const std::bad_alloc&) {
    }
  }

  // Without threads, on the caller's.
  void deflateHere() {
    try {
      BandWriter writer(width_);
      take(writer);
    } catch (const std::bad_alloc&) {
    }
  }

  const int32_t width_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  std::optional<Rows> rows_;
  std::vector<Band> bands_;
  std::atomic<size_t> next_{0};
  size_t finished_ = 0;
  uint64_t generation_ = 0;
  bool stopping_ = false;
};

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
  explicit State(int32_t w, int32_t h) : width(w), height(h), deflaters(w) { above.reserve(static_cast<size_t>(w)); }

  PngWriter writer;
  ReplaceFile replace;
  const int32_t width, height;
  int32_t given = 0;  // rows given so far
  uLong adler = 1;
  const Surface* pending = nullptr;  // the band being deflated, its first `pendingRows` rows
  int32_t pendingRows = 0;
  std::vector<Pixel> above;  // the picture's row before them
  Deflaters deflaters;       // ended first: its threads may be reading the pending band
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
    state_ = std::make_unique<State>(width, height);
  } catch (const std::bad_alloc&) {
    return abandon(ENOMEM);
  }
  State& st = *state_;
  if (!st.writer.info || !ReplaceBegin(st.replace, path)) return abandon(errno != 0 ? errno : ENOMEM);
  if (!WriteHeader(st.writer, &st.replace.file, width, height)) return abandon(errno);
  return true;
}

bool PngStream::settle() {
  State& st = *state_;
  if (!st.pending) return true;
  const std::vector<Band>& deflated = st.deflaters.wait();
  if (!AllDeflated(deflated)) return abandon(ENOMEM);
  if (!WriteBands(st.writer, deflated)) return abandon(errno);
  for (const Band& b : deflated) st.adler = adler32_combine(st.adler, b.adler, static_cast<z_off_t>(b.length));
  const Pixel* last = st.pending->row(st.pendingRows - 1);
  st.above.assign(last, last + st.width);
  st.pending = nullptr;
  return true;
}

bool PngStream::write(const Surface& band, int32_t rows) {
  if (!state_) return abandon(EINVAL);
  State& st = *state_;
  if (band.width != st.width || rows <= 0 || rows > band.height || rows > st.height - st.given)
    return abandon(EINVAL);
  if (!settle()) return false;
  try {
    st.deflaters.start(Rows{band, rows, st.given > 0 ? st.above.data() : nullptr, st.given + rows == st.height});
  } catch (const std::bad_alloc&) {
    return abandon(ENOMEM);
  }
  st.pending = &band;
  st.pendingRows = rows;
  st.given += rows;
  return true;
}

bool PngStream::finish() {
  if (!state_ || state_->given != state_->height) return abandon(EINVAL);
  if (!settle()) return false;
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
