// Backing surfaces kept by the USER layer itself, and the DCs opened on them.
#include "user/pixels.h"

#include <algorithm>
#include <map>

#include "plat/handle_table.h"
#include "view/backend.h"

namespace plat::user::pixels {

namespace {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

struct DcRecord {
  HWND window;
  RECT clip;
  bool clipped = false;
  RECT touched;
};

struct Store {
  std::map<uint16_t, Surface> surfaces;
  HandleTable<DcRecord> dcs;
};

Store& State() {
  static Store store;
  return store;
}

uint32_t SystemColour(int index) {
  switch (index) {
    case COLOR_WINDOW: return 0xFFFFFF;
    case COLOR_BTNFACE: return 0xC0C0C0;
    case 16: return 0x808080;  // button shadow
    default: return 0x000000;
  }
}

}  // namespace

void Attach(HWND window, int width, int height) {
  Surface& s = State().surfaces[window.id];
  width = std::max(0, width);
  height = std::max(0, height);
  if (s.width == width && s.height == height) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFF);
  for (int y = 0; y < std::min(height, s.height); ++y)
    std::copy_n(s.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.width, std::min(width, s.width),
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  s = Surface{width, height, std::move(pixels)};
}

void Detach(HWND window) { State().surfaces.erase(window.id); }

Frame Read(HWND window) {
  const auto it = State().surfaces.find(window.id);
  if (it == State().surfaces.end()) return Frame{};
  return Frame{it->second.pixels.data(), it->second.width, it->second.height, it->second.width};
}

HDC Open(HWND window, const RECT* clip) {
  DcRecord record;
  record.window = window;
  if (clip) {
    record.clip = *clip;
    record.clipped = true;
  }
  return HDC{State().dcs.insert(record)};
}

BOOL Close(HDC dc) {
  const DcRecord* record = State().dcs.find(dc.id);
  if (!record) return FALSE;
  const HWND window = record->window;
  const RECT touched = record->touched;
  State().dcs.erase(dc.id);
  if (window && touched.right > touched.left && touched.bottom > touched.top)
    view::Current().surfaceChanged(window, touched);
  return TRUE;
}

HWND WindowOf(HDC dc) {
  const DcRecord* record = State().dcs.find(dc.id);
  return record ? record->window : HWND{};
}

void Fill(HWND window, const RECT& rect, HBRUSH brush) {
  const auto it = State().surfaces.find(window.id);
  if (it == State().surfaces.end() || !brush) return;
  Surface& s = it->second;
  const uint32_t colour = SystemColour(brush.id - 1);
  const int left = std::max<int>(0, rect.left);
  const int right = std::min<int>(s.width, rect.right);
  for (int y = std::max<int>(0, rect.top); y < std::min<int>(s.height, rect.bottom); ++y)
    std::fill(s.pixels.begin() + y * s.width + left, s.pixels.begin() + y * s.width + std::max(left, right), colour);
  view::Current().surfaceChanged(window, rect);
}

void DrawImage(HDC dc, int x, int y, const IconImage& image) {
  const DcRecord* record = State().dcs.find(dc.id);
  if (!record) return;
  const auto it = State().surfaces.find(record->window.id);
  if (it == State().surfaces.end() || !image.pixels) return;
  Surface& s = it->second;
  for (int row = 0; row < image.height; ++row)
    for (int col = 0; col < image.width; ++col) {
      const int px = x + col;
      const int py = y + row;
      const uint32_t argb = image.pixels[row * image.width + col];
      if (px < 0 || py < 0 || px >= s.width || py >= s.height || (argb >> 24) < 0x80) continue;
      s.pixels[static_cast<size_t>(py) * static_cast<size_t>(s.width) + static_cast<size_t>(px)] = argb & 0xFFFFFF;
    }
  view::Current().surfaceChanged(record->window, RECT{x, y, x + image.width, y + image.height});
}

bool ReadBitmap(HBITMAP, int*, int*, std::vector<uint32_t>*) { return false; }

void DeleteBitmap(HBITMAP) {}

void Reset() {
  State().surfaces.clear();
  State().dcs = HandleTable<DcRecord>();
}

}  // namespace plat::user::pixels
