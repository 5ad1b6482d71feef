// Surfaces: the layer's only pixel store. Bitmaps, window backing stores and printer
// bands are surfaces; the GDI draws into them and views and tests read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "plat/types.h"

namespace plat {

// One pixel, 0x00RRGGBB. At depth classes of 8 bits and below every pixel is a colour
// of the depth's fixed palette (1 bit: black and white only).
using Pixel = uint32_t;

constexpr Pixel PixelFromColor(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorFromPixel(Pixel p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// The size of the kernel's huge pages.
constexpr size_t kHugePageBytes = size_t{2} << 20;

// bytes on a huge-page boundary, cut from an ordinary allocation a huge page larger: the
// C library then hands a freed block to the next request of its size, as it does for
// plain allocations, instead of mapping fresh pages for each. Throws std::bad_alloc.
void* AllocateOnHugePage(size_t bytes);
void FreeOnHugePage(void* p) noexcept;

// The allocator of surface pixels: a resize leaves the new pixels unset, for rows that
// are written straight after; every other way of adding pixels gives them a value.
// Stores of a huge page or more start on a huge-page boundary, where the kernel can
// give them huge pages.
template <typename T>
struct UnsetOnResize : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetOnResize<U>;
  };
  UnsetOnResize() = default;
  template <typename U>
  UnsetOnResize(const UnsetOnResize<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n * sizeof(T) < kHugePageBytes) return std::allocator<T>::allocate(n);
    return static_cast<T*>(AllocateOnHugePage(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) < kHugePageBytes) return std::allocator<T>::deallocate(p, n);
    FreeOnHugePage(p);
  }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelStore = std::vector<Pixel, UnsetOnResize<Pixel>>;

struct Surface {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 24;          // depth class: 1, 4, 8 or 24
  PixelStore pixels;           // row-major, `width` pixels per row, top row first
  RECT dirty{};                // area changed since the last takeDirty(); empty when none

  Pixel* row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const Pixel* row(int32_t y) const {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  Pixel at(int32_t x, int32_t y) const { return row(y)[x]; }
  bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  RECT bounds() const { return RECT{0, 0, width, height}; }

  // Grows the dirty area by r (clipped to the surface).
  void markDirty(const RECT& r);
  // The dirty area, which is then reset to empty.
  RECT takeDirty();
  // Sets every pixel to the nearest colour of the depth's palette to c.
  void fill(COLORREF c);
  // Changes the size, keeping the pixels of the common top-left area; new pixels are
  // filled with c. False (and no change) when the size is negative or too large.
  bool resize(int32_t newWidth, int32_t newHeight, COLORREF c);
};

// Largest number of pixels a surface may hold (1 GiB of pixels).
constexpr uint64_t kMaxSurfacePixels = uint64_t{1} << 28;

// A surface of the depth class (planes × bits mapped to 1, 4, 8 or 24) filled with c;
// null when a size is negative or the surface would be too large. Sizes of 0 are allowed.
std::unique_ptr<Surface> MakeSurface(int32_t width, int32_t height, int32_t depth, COLORREF c);

// The depth class of planes × bits per pixel: 1 (below 2), 4 (up to 4), 8 (up to 8), else 24.
int32_t DepthClass(int32_t planesTimesBits);

// The colour of the depth's fixed palette nearest to c (24 bits: c itself).
COLORREF NearestColor(int32_t depth, COLORREF c);

// The fixed palette of a depth class of 8 bits or below (2, 16 or 256 entries), as
// pixels; null with count 0 at 24 bits.
const Pixel* FixedPalette(int32_t depth, int* count);

// Writes the surface as an 8-bit RGB PNG file, replacing the file only once the whole
// picture is written (plat::ReplaceBegin). False, errno telling why, when it cannot be.
bool WriteSurfacePng(const Surface& surface, const char* path);

// A PNG file written as WriteSurfacePng writes it, from bands of rows given top first,
// so that the whole picture need never be held. The file replaces the one at the path
// only when finish succeeds; a stream ended before, or failed, leaves it as it was.
// Each call answers false, errno telling why, on failure, which ends the stream.
class PngStream {
 public:
  PngStream();
  ~PngStream();
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;

  // Starts an 8-bit RGB picture of width x height pixels.
  bool begin(const char* path, int32_t width, int32_t height);
  // The picture's next rows: the first `rows` rows of band, as wide as the picture. They
  // are compressed while the caller goes on (draws the next band into another surface):
  // band must stay as it is until the next call, or the stream's end. A failure to
  // compress them is answered by that call.
  bool write(const Surface& band, int32_t rows);
  // Ends the picture, all of whose rows must have been written, and replaces the file.
  bool finish();

 private:
  struct State;
  bool abandon(int error);
  // Waits for the rows being compressed and writes them; false when that fails.
  bool settle();
  std::unique_ptr<State> state_;
};

}  // namespace plat
