// Surfaces, depth classes and the fixed palettes.
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "gdi/palette.h"
#include "plat/surface.h"

namespace plat {

// The block's own address is kept in the word before the aligned start.
void* AllocateOnHugePage(size_t bytes) {
  constexpr size_t kRoom = kHugePageBytes + sizeof(void*);
  if (bytes > SIZE_MAX - kRoom) throw std::bad_alloc();
  void* block = std::malloc(bytes + kRoom);
  if (!block) throw std::bad_alloc();
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kRoom - 1) & ~(kHugePageBytes - 1);
  void** aligned = reinterpret_cast<void**>(start);
  aligned[-1] = block;
  return aligned;
}

void FreeOnHugePage(void* p) noexcept {
  if (p) std::free(static_cast<void**>(p)[-1]);
}

namespace {

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool SizeFits(int32_t width, int32_t height) {
  if (width < 0 || height < 0) return false;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxSurfacePixels;
}

// Stores of a huge page or more ask the kernel for huge pages, mapped in one call:
// filling and freeing a page-sized bitmap then takes a few dozen page faults instead of
// thousands, and a window's surface a few instead of hundreds.
void MapHugePages(const PixelStore& pixels) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(pixels.data());
  const uintptr_t first = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const uintptr_t end = (start + pixels.capacity() * sizeof(Pixel)) & ~(kHugePageBytes - 1);
  if (end <= first) return;
  void* const pages = reinterpret_cast<void*>(first);
  ::madvise(pages, end - first, MADV_HUGEPAGE);
  ::madvise(pages, end - first, MADV_POPULATE_WRITE);
}

// Room for count pixels: whole huge pages when that adds at most a third, so that a
// store of one huge page or little more is backed by huge pages throughout.
size_t StoreCapacity(size_t count) {
  const size_t bytes = count * sizeof(Pixel);
  const size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  return bytes >= kHugePageBytes / 2 && whole - bytes <= bytes / 3 ? whole / sizeof(Pixel) : count;
}

// Sets pixels to count pixels p; false (pixels unchanged) when memory runs short.
bool AssignPixels(PixelStore& pixels, size_t count, Pixel p) {
  try {
    PixelStore next;
    next.reserve(StoreCapacity(count));
    MapHugePages(next);
    next.assign(count, p);
    pixels.swap(next);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void Surface::markDirty(const RECT& r) {
  const RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
  if (IsEmpty(c)) return;
  if (IsEmpty(dirty)) {
    dirty = c;
    return;
  }
  dirty = RECT{std::min(dirty.left, c.left), std::min(dirty.top, c.top), std::max(dirty.right, c.right),
               std::max(dirty.bottom, c.bottom)};
}

RECT Surface::takeDirty() {
  const RECT r = dirty;
  dirty = RECT{};
  return r;
}

void Surface::fill(COLORREF c) {
  std::fill(pixels.begin(), pixels.end(), PixelFromColor(NearestColor(depth, c)));
  markDirty(bounds());
}

bool Surface::resize(int32_t newWidth, int32_t newHeight, COLORREF c) {
  if (!SizeFits(newWidth, newHeight)) return false;
  PixelStore next;
  if (!AssignPixels(next, static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight),
                    PixelFromColor(NearestColor(depth, c))))
    return false;
  const int32_t keepW = std::min(width, newWidth), keepH = std::min(height, newHeight);
  for (int32_t y = 0; y < keepH; ++y)
    std::copy_n(row(y), keepW, next.data() + static_cast<size_t>(y) * static_cast<size_t>(newWidth));
  pixels.swap(next);
  width = newWidth;
  height = newHeight;
  dirty = RECT{};
  markDirty(bounds());
  return true;
}

std::unique_ptr<Surface> MakeSurface(int32_t width, int32_t height, int32_t depth, COLORREF c) {
  if (!SizeFits(width, height)) return nullptr;
  auto surface = std::make_unique<Surface>();
  surface->width = width;
  surface->height = height;
  surface->depth = DepthClass(depth);
  if (!AssignPixels(surface->pixels, static_cast<size_t>(width) * static_cast<size_t>(height),
                    PixelFromColor(NearestColor(surface->depth, c))))
    return nullptr;
  return surface;
}

int32_t DepthClass(int32_t planesTimesBits) {
  if (planesTimesBits < 2) return 1;
  if (planesTimesBits <= 4) return 4;
  if (planesTimesBits <= 8) return 8;
  return 24;
}

COLORREF NearestColor(int32_t depth, COLORREF c) {
  return ColorFromPixel(gdi::NearestPixel(depth, PixelFromColor(c)));
}

const Pixel* FixedPalette(int32_t depth, int* count) {
  const auto entries = gdi::PaletteOf(depth);
  if (count) *count = static_cast<int>(entries.size());
  return entries.empty() ? nullptr : entries.data();
}

}  // namespace plat
