// Rectangle arithmetic in PS (y up) and GDI (y down) orientation.
#include <algorithm>
#include <utility>

#include "vxcore.h"

namespace {

int16_t NonNegative(int16_t v) { return v < 0 ? int16_t{0} : v; }

// The multiples of 8 at or below / at or above v, kept within 16 bits.
int16_t AlignDown8(int16_t v) { return static_cast<int16_t>(v & ~7); }
// 32760 is the largest multiple of 8 in 16 bits; without the limit 32761 would round to 32768 and
// wrap negative. Otherwise 13 gives 16, and 16 stays 16.
int16_t AlignUp8(int16_t v) { return v > 32760 ? int16_t{32760} : static_cast<int16_t>((v + 7) & ~7); }

template <class Rect>
void OrderHorizontally(Rect* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
}

// True when a lies within b, edges included, for rectangles with top <= bottom.
bool WithinDownward(const IntRect& a, const IntRect& b) {
  return a.top >= b.top && a.bottom <= b.bottom && a.left >= b.left && a.right <= b.right;
}

// True when a lies within b, edges included, for rectangles with top >= bottom.
bool WithinUpward(const IntRect& a, const IntRect& b) {
  return a.top <= b.top && a.bottom >= b.bottom && a.left >= b.left && a.right <= b.right;
}

// Touching edges count as apart: a right edge of 10 against a left edge of 10 is still wholly
// left.
bool WhollyLeftOf(const IntRect& a, const IntRect& b) { return a.left <= b.left && a.right <= b.left; }

bool ApartHorizontally(const IntRect& a, const IntRect& b) { return WhollyLeftOf(a, b) || WhollyLeftOf(b, a); }

}  // namespace

extern "C" {

// Each edge is limited by itself, so a rectangle entirely below zero collapses to a zero-sized one
// at the origin.
void VX_PS_ZERONEGBBOX(IntRect* r) {
  r->left = NonNegative(r->left);
  r->top = NonNegative(r->top);
  r->right = NonNegative(r->right);
  r->bottom = NonNegative(r->bottom);
}

// Orders the edges so that left <= right and top >= bottom, which WithinUpward and the y-up unions
// rely on.
void VX_PS_BBOXORIG(IntRect* r) {
  OrderHorizontally(r);
  if (r->top < r->bottom) std::swap(r->top, r->bottom);
}

// The y-down counterpart: afterwards top <= bottom.
void VX_GDI_BBOXORIG(IntRect* r) {
  OrderHorizontally(r);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

void VX_PS_RBBOXORIG(RealRect* r) {
  OrderHorizontally(r);
  if (r->top < r->bottom) std::swap(r->top, r->bottom);
}

void VX_GDI_RBBOXORIG(RealRect* r) {
  OrderHorizontally(r);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

// Swaps without comparing, so a second call restores the rectangle.
void VX_PS_REVERSEBBOXORIGIN(IntRect* r) { std::swap(r->top, r->bottom); }

// With top <= bottom the edges move outward: left 13 and right 17 become 8 and 24. The result is 0
// in every case.
int16_t VX_PS_BYTEALIGNBBOX(IntRect* r) {
  r->left = AlignDown8(r->left);
  r->top = AlignDown8(r->top);
  r->right = AlignUp8(r->right);
  r->bottom = AlignUp8(r->bottom);
  return 0;
}

// Expects both inputs ordered with top >= bottom. An all-zero rectangle is not treated as empty;
// it pulls the union out to the origin.
void VX_PS_UNIONTRECT(const IntRect* a, const IntRect* b, IntRect* out) {
  *out = IntRect{std::min(a->left, b->left), std::max(a->top, b->top), std::max(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
}

void VX_GDI_UNIONTRECT(const IntRect* a, const IntRect* b, IntRect* out) {
  *out = IntRect{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
}

void VX_PS_UNIONRRECT(const RealRect* a, const RealRect* b, RealRect* out) {
  *out = RealRect{std::min(a->left, b->left), std::max(a->top, b->top), std::max(a->right, b->right),
                  std::min(a->bottom, b->bottom)};
}

// Unlike the integer version, takes the extremes over both edges of each input, so unordered
// rectangles still give an ordered union.
void VX_GDI_UNIONRRECT(const RealRect* a, const RealRect* b, RealRect* out) {
  *out = RealRect{std::min({a->left, a->right, b->left, b->right}), std::min({a->top, a->bottom, b->top, b->bottom}),
                  std::max({a->left, a->right, b->left, b->right}),
                  std::max({a->top, a->bottom, b->top, b->bottom})};
}

void VX_PS_INTERSECTRECTNONNEG(IntRect* out, const IntRect* a, const IntRect* b) {
  // Working on copies leaves the inputs unchanged and lets out be the same rectangle as a or b.
  IntRect x = *a, y = *b;
  VX_PS_ZERONEGBBOX(&x);
  VX_PS_ZERONEGBBOX(&y);
  // Containment is tested first, so a zero-width rectangle on the other's edge is returned as it
  // is instead of being zeroed as merely touching. Both tests take top <= bottom.
  if (WithinDownward(x, y)) {
    *out = x;
  } else if (WithinDownward(y, x)) {
    *out = y;
  } else {
    const bool apartVertically = (x.top <= y.top && x.bottom <= y.top) || (y.top <= x.top && y.bottom <= x.top);
    if (apartVertically || ApartHorizontally(x, y)) {
      *out = IntRect{0, 0, 0, 0};
    } else {
      *out = IntRect{std::max(x.left, y.left), std::max(x.top, y.top), std::min(x.right, y.right),
                     std::min(x.bottom, y.bottom)};
    }
  }
}

int16_t VX_PS_ANYTRECTINTERSECT(const IntRect* a, const IntRect* b) {
  // Containment decides before the apart tests: a rectangle with left and right both 10 inside one
  // spanning 0 to 10 intersects, although touching neighbours do not.
  if (WithinUpward(*a, *b) || WithinUpward(*b, *a)) return 1;
  const bool apartVertically =
      (a->top >= b->top && a->bottom >= b->top) || (b->top >= a->top && b->bottom >= a->top);
  return apartVertically || ApartHorizontally(*a, *b) ? 0 : 1;
}

}  // extern "C"
