// Backing surfaces of windows on the GDI's surfaces, and the window DCs on them.
// Views learn what changed: the surface's dirty area, and the area of every window
// DC, which may have been drawn on, when it is released or a dispatch ends.
#include "user/pixels.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "plat/gdi.h"
#include "view/backend.h"

namespace plat::user::pixels {

namespace {

// Gives each attached window a surface to draw on and keeps track of the DCs opened over them.
// Attach makes or resizes the surface, Open puts a DC on it, and Close and Flush tell the view
// which areas may have changed. A DC points into its surface, so Detach and Reset delete the DCs
// before the surfaces. Both tables are keyed by the raw handle id and live in one shared Store.
struct Store {
  std::map<uint16_t, std::unique_ptr<Surface>> surfaces;
  std::set<uint16_t> dcs;  // the DCs this layer opened
};

Store& State() {
  static Store store;
  return store;
}

constexpr COLORREF kBlank = 0xFFFFFF;

Surface* SurfaceOf(HWND window) {
  const auto it = State().surfaces.find(window.id);
  return it == State().surfaces.end() ? nullptr : it->second.get();
}

int ScreenDepth() {
  const DeviceProfile& screen = GetScreenProfile();
  // The depth is planes times bits per pixel, so four planes of one bit count as 4.
  return DepthClass(screen.planes * screen.bitsPixel);
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void Report(HWND window, const RECT& rect) {
  if (!IsEmpty(rect)) view::Current().surfaceChanged(window, rect);
}

// What a DC may have changed, reported to the view.
void ReportDC(HDC dc) {
  const gdi::DeviceContext* context = gdi::FindDC(dc);
  if (!context || !context->window || !context->surface) return;
  context->surface->takeDirty();
  Report(context->window, gdi::EffectiveClip(*context));
}

}  // namespace

void Attach(HWND window, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  auto& slot = State().surfaces[window.id];
  if (!slot) {
    slot = MakeSurface(width, height, ScreenDepth(), kBlank);
    // If no surface of the wanted size can be made, an empty one is tried in its place, so that
    // the window can still have DCs.
    if (!slot) slot = MakeSurface(0, 0, ScreenDepth(), kBlank);
  } else if (slot->width != width || slot->height != height) {
    slot->resize(width, height, kBlank);
    slot->takeDirty();
  }
}

void Detach(HWND window) {
  Store& store = State();
  for (auto it = store.dcs.begin(); it != store.dcs.end();) {
    if (gdi::DCWindow(HDC{*it}) == window) {
      DeleteDC(HDC{*it});
      // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
      it = store.dcs.erase(it);
    } else {
      ++it;
    }
  }
  store.surfaces.erase(window.id);
}

// The frame points into the surface's own pixels and copies nothing, so it must not be kept across
// a resize or Detach. A window without a surface gives an empty frame.
Frame Read(HWND window) {
  const Surface* s = SurfaceOf(window);
  if (!s) return Frame{};
  return Frame{s->pixels.data(), s->width, s->height, s->width};
}

HDC Open(HWND window, const RECT* clip) {
  HDC dc;
  if (!window) {
    dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  } else if (Surface* s = SurfaceOf(window)) {
    dc = gdi::CreateSurfaceDC(gdi::DcKind::Window, s, GetScreenProfile(), window);
    if (dc && clip) gdi::SetDCClip(dc, *clip);
  }
  // Close, WindowOf and Flush work only on the DCs recorded here. A window without a surface
  // yields a null DC, which is not recorded.
  if (dc) State().dcs.insert(dc.id);
  return dc;
}

BOOL Close(HDC dc) {
  // Erasing doubles as the ownership test: a DC from elsewhere, or one already closed, is refused
  // and left alone.
  if (!State().dcs.erase(dc.id)) return FALSE;
  // The report reads the DC's window and clip, so it has to come before the deletion.
  ReportDC(dc);
  DeleteDC(dc);
  return TRUE;
}

HWND WindowOf(HDC dc) { return State().dcs.count(dc.id) ? gdi::DCWindow(dc) : HWND{}; }

void Flush() {
  for (uint16_t id : State().dcs) ReportDC(HDC{id});
  for (auto& [id, surface] : State().surfaces) Report(HWND{id}, surface->takeDirty());
}

// A solid fill of the brush's colour; the null brush leaves the surface as it is.
void Fill(HWND window, const RECT& rect, HBRUSH brush) {
  Surface* s = SurfaceOf(window);
  const gdi::GdiObject* object = gdi::FindObject(brush, gdi::ObjectKind::Brush);
  if (!s || !object || object->style == static_cast<int>(BS_NULL)) return;
  // The colour is first brought to one that the surface's depth can show.
  const Pixel colour = PixelFromColor(NearestColor(s->depth, object->color));
  // Cut to the surface, because the loop below writes through row pointers without further checks.
  const RECT area{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, s->width),
                  std::min<LONG>(rect.bottom, s->height)};
  if (IsEmpty(area)) return;
  for (LONG y = area.top; y < area.bottom; ++y) std::fill(s->row(y) + area.left, s->row(y) + area.right, colour);
  s->markDirty(area);
}

void DrawImage(HDC dc, int x, int y, const IconImage& image) {
  const gdi::DeviceContext* context = gdi::FindDC(dc);
  if (!context || !context->surface || !image.pixels) return;
  Surface& s = *context->surface;
  const RECT clip = gdi::EffectiveClip(*context);
  const int left = x + context->origin.x;
  const int top = y + context->origin.y;
  // The ranges are in image coordinates: with the clip starting at 10 and the image at 4, drawing
  // begins at image row 6. An image wholly outside the clip gives an end not above its start, and
  // the loops do nothing.
  const int firstRow = std::max(0, clip.top - top);
  const int endRow = std::min(image.height, clip.bottom - top);
  const int firstCol = std::max(0, clip.left - left);
  const int endCol = std::min(image.width, clip.right - left);
  for (int row = firstRow; row < endRow; ++row) {
    const uint32_t* source = image.pixels + row * image.width;
    Pixel* target = s.row(top + row);
    for (int col = firstCol; col < endCol; ++col) {
      const uint32_t argb = source[col];
      // Alpha is a yes or no here: below half the target pixel is kept, from 0x80 up it is
      // replaced, and nothing is blended.
      if ((argb >> 24) < 0x80) continue;
      const Pixel rgb = argb & 0xFFFFFF;  // 0x00RRGGBB, a pixel as it is at 24 bits
      target[left + col] = s.depth == 24 ? rgb : PixelFromColor(NearestColor(s.depth, ColorFromPixel(rgb)));
    }
  }
  s.markDirty(RECT{left, top, left + image.width, top + image.height});
}

// The pixels are copied, so the result does not depend on the bitmap afterwards. The outputs are
// untouched when the answer is false.
bool ReadBitmap(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* pixels) {
  const Surface* s = gdi::BitmapSurface(bitmap);
  if (!s) return false;
  *width = s->width;
  *height = s->height;
  pixels->assign(s->pixels.begin(), s->pixels.end());
  return true;
}

void DeleteBitmap(HBITMAP bitmap) { DeleteObject(bitmap); }

void Reset() {
  Store& store = State();
  for (uint16_t id : store.dcs) DeleteDC(HDC{id});
  store.dcs.clear();
  store.surfaces.clear();
}

}  // namespace plat::user::pixels
