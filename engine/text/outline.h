// Decoding the platform's native TrueType outline buffer into path elements in glyph
// units, quadratic splines raised to cubic curves.
//
// The buffer is a run of contours. A contour is a 16-byte header (its byte count with
// the header, 32-bit; a type, ignored; the start point) and then records up to its
// byte count: a record type (16-bit: 1 polyline, 2 quadratic spline), a point count n
// (16-bit) and n points. Points are two 16.16 fixed-point numbers (fraction, then
// signed integer part), little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/element_store.h"

namespace vx {

constexpr size_t kContourHeaderBytes = 16;
constexpr size_t kOutlineRecordHeaderBytes = 4;
constexpr size_t kOutlinePointBytes = 8;
constexpr uint16_t kPolylineRecord = 1;
constexpr uint16_t kQuadraticSplineRecord = 2;

namespace outline_bytes {

inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
// integer part + fraction / 65536
inline double Fixed(const uint8_t* p) { return static_cast<int32_t>(U32(p)) / 65536.0; }
inline Point FixedPoint(const uint8_t* p) { return {Fixed(p), Fixed(p + 4)}; }
inline Point Midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
// Two thirds of the way from a to the control point b.
inline Point TwoThirds(Point a, Point b) { return {(a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3}; }
inline PathElement Element(uint8_t kind, Point p0 = {}, Point p1 = {}, Point p2 = {}) {
  PathElement e;
  e.kind = kind;
  e.points[0] = p0;
  e.points[1] = p1;
  e.points[2] = p2;
  return e;
}

}  // namespace outline_bytes

// Emits every contour as a moveto to its start, its records' lines and curves, and a
// closepath. In a spline B0 … B(n-1) every control point but the last two ends its
// curve at the midpoint to the next one; the last control point ends at B(n-1), which
// lies on the curve. The quadratic (P, B, E) is the cubic with controls (P + 2B) / 3 and
// (E + 2B) / 3.
//
// Refuses (false) a contour whose byte count is below its header or beyond the buffer,
// a record that reaches past its contour, a record of no points, a spline of one point
// and an unknown record type; whatever was emitted before stands, for the caller to
// discard. Never reads outside data … data + size.
template <class Emit>
bool DecodeNativeOutline(const uint8_t* data, size_t size, Emit&& emit) {
  using namespace outline_bytes;
  size_t at = 0;
  while (at < size) {
    if (size - at < kContourHeaderBytes) return false;
    const uint8_t* contour = data + at;
    const uint32_t bytes = U32(contour);
    if (bytes < kContourHeaderBytes || bytes > size - at) return false;
    Point p = FixedPoint(contour + 8);
    emit(Element(kMoveTo, p));
    size_t r = kContourHeaderBytes;
    while (r < bytes) {
      if (bytes - r < kOutlineRecordHeaderBytes) return false;
      const uint16_t type = U16(contour + r);
      const size_t n = U16(contour + r + 2);
      r += kOutlineRecordHeaderBytes;
      if (n == 0 || n > (bytes - r) / kOutlinePointBytes) return false;
      const uint8_t* points = contour + r;
      const auto point = [&](size_t i) { return FixedPoint(points + i * kOutlinePointBytes); };
      if (type == kPolylineRecord) {
        for (size_t i = 0; i < n; ++i) {
          p = point(i);
          emit(Element(kLineTo, p));
        }
      } else if (type == kQuadraticSplineRecord && n >= 2) {
        for (size_t i = 0; i < n;) {
          const Point b = point(i);
          const bool last = i + 1 == n - 1;
          const Point e = last ? point(i + 1) : Midpoint(b, point(i + 1));
          i += last ? 2 : 1;
          emit(Element(kCurveTo, TwoThirds(p, b), TwoThirds(e, b), e));
          p = e;
        }
      } else {
        return false;
      }
      r += n * kOutlinePointBytes;
    }
    emit(Element(kClosePath));
    at += bytes;
  }
  return true;
}

}  // namespace vx
