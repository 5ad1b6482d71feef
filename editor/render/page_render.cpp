/*
 * Turns a page measured in points into device pixels and draws its objects one after another.
 * PageBitmapSize picks the pixels, SetUpPageDevice builds the page matrix for them, and
 * RenderPageObjects loads that matrix afresh before each object it draws, so both must be given
 * the same bitmap size.
 */
#include "render/page_render.h"

#include <algorithm>
#include <cmath>

#include "render/object_render.h"

namespace editor {

namespace {

constexpr int16_t kObjectGBuffer = 256;

// IntRect takes 16-bit coordinates, so a side is capped at 32767 before the cast, which could not
// hold more.
IntRect ClipOf(BitmapSize bitmap) {
  return IntRect{0, 0, static_cast<int16_t>(std::min(bitmap.width, 32767)),
                 static_cast<int16_t>(std::min(bitmap.height, 32767))};
}

void ResetGraphics(int16_t ctx, const Matrix& m, const IntRect& clip) {
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  VX_SETMATRIX(ctx, &m);
  VX_SETCLIPRECT(ctx, &clip);
}

}  // namespace

PageSize DisplayedPageSize(int32_t orientation, int32_t sizeX, int32_t sizeY) {
  const double x = sizeX, y = sizeY;
  return orientation == 1 ? PageSize{x, y} : PageSize{y, x};
}

BitmapSize PageBitmapSize(PageSize page, int dpi) {
  const auto side = [&](double points) {
    return static_cast<int>(std::clamp(std::round(dpi * points / 72), 1.0, double{kMaxBitmapSide}));
  };
  return {side(page.width), side(page.height)};
}

Matrix SetUpPageDevice(int16_t ctx, BitmapSize bitmap, int dpi) {
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  ResetGraphics(ctx, identity, ClipOf(bitmap));
  // The origin moves to the bottom edge before y is flipped: at 96 dpi and 1056 pixels high, page
  // y 72 lands on device row 1056 - 96 = 960.
  VX_TRANSLATE(ctx, 0, bitmap.height, nullptr);
  VX_SCALE(ctx, 1, -1, nullptr);
  VX_SCALE(ctx, dpi / 72.0, dpi / 72.0, nullptr);
  Matrix page;
  VX_CURRENTMATRIX(ctx, &page);
  return page;
}

bool RenderPageObjects(int16_t ctx, plat::HDC dc, const Matrix& page, BitmapSize bitmap, double flatness,
                       uint32_t count, const ObjectSource& source) {
  const IntRect clip = ClipOf(bitmap);
  double previousFlatness = 1;
  VX_CURRENTFLAT(ctx, &previousFlatness);
  ObjectRecord object;
  bool read = true;
  for (uint32_t i = 1; i <= count && read; ++i) {
    read = source(i, object);
    if (!read || object.path.count == 0) continue;
    ResetGraphics(ctx, page, clip);
    VX_SETGBUFFER(ctx, kObjectGBuffer);
    VX_SETFLAT(ctx, flatness);
    RenderObject(RenderTarget{ctx, dc}, object, nullptr);
  }
  VX_SETFLAT(ctx, previousFlatness);
  return read;
}

}  // namespace editor
