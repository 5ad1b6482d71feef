// The whole page rendered onto a device at a resolution: every object in stacking
// order, each from a freshly reset graphics state, as the bitmap export does.
#pragma once

#include <cstdint>
#include <functional>

#include "document/records.h"
#include "plat/types.h"
#include "vxcore.h"

namespace editor {

// The page as displayed, in points: the portrait width × height (sizeX × sizeY),
// exchanged unless the orientation is 1 (portrait).
struct PageSize {
  double width = 0, height = 0;
};
PageSize DisplayedPageSize(int32_t orientation, int32_t sizeX, int32_t sizeY);

constexpr int kMaxBitmapSide = 32000;

struct BitmapSize {
  int width = 0, height = 0;
};
// round(dpi × side / 72), each side in 1..32000.
BitmapSize PageBitmapSize(PageSize page, int dpi);

// User space := the page in points, y up from the bottom edge of a bitmap of that size
// at dpi; the clip is the bitmap. Answers the page matrix.
Matrix SetUpPageDevice(int16_t ctx, BitmapSize bitmap, int dpi);

// Object i (1-based) of the page into out; false when it cannot be read.
using ObjectSource = std::function<bool(uint32_t i, ObjectRecord& out)>;

// Renders objects 1..count with the page matrix and flatness, without outlines;
// false as soon as an object cannot be read. The flatness is restored afterwards.
bool RenderPageObjects(int16_t ctx, plat::HDC dc, const Matrix& page, BitmapSize bitmap, double flatness,
                       uint32_t count, const ObjectSource& source);

}  // namespace editor
