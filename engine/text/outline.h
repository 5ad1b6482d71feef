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
#include "plat/record.h"

namespace vx {

constexpr size_t kContourHeaderBytes = 16;
constexpr size_t kOutlineRecordHeaderBytes = 4;
constexpr size_t kOutlinePointBytes = 8;
constexpr uint16_t kPolylineRecord = 1;
constexpr uint16_t kQuadraticSplineRecord = 2;

namespace outline_bytes {

// integer part + fraction / 65536
inline double Fixed(const uint8_t* p) { return static_cast<int32_t>(plat::LoadU32(p)) / 65536.0; }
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

// Emits the n points of a polyline record from p; returns the last point.
template <class Emit>
Point EmitPolyline(const uint8_t* points, size_t n, Point p, Emit& emit) {
  for (size_t i = 0; i < n; ++i) {
    p = FixedPoint(points + i * kOutlinePointBytes);
    emit(Element(kLineTo, p));
  }
  return p;
}

// Emits the curves of a spline record of n >= 2 control points from p; returns the
// last point.
template <class Emit>
Point EmitSpline(const uint8_t* points, size_t n, Point p, Emit& emit) {
  Point b = FixedPoint(points);
  for (size_t i = 1; i < n; ++i) {
    const Point next = FixedPoint(points + i * kOutlinePointBytes);
    const Point e = i == n - 1 ? next : Midpoint(b, next);
    emit(Element(kCurveTo, TwoThirds(p, b), TwoThirds(e, b), e));
    p = e;
    b = next;
  }
  return p;
}

// Emits one contour's elements from its reader, placed after the byte count.
template <class Emit>
bool EmitContour(plat::RecordReader& contour, Emit& emit) {
  contour.skip(4);  // the type
  Point p = FixedPoint(contour.span(kOutlinePointBytes));
  emit(Element(kMoveTo, p));
  while (contour.remaining() > 0) {
    if (contour.remaining() < kOutlineRecordHeaderBytes) return false;
    const uint16_t type = contour.u16();
    const size_t n = contour.u16();
    if (n == 0 || n > contour.remaining() / kOutlinePointBytes) return false;
    const uint8_t* points = contour.span(n * kOutlinePointBytes);
    if (type == kPolylineRecord) {
      p = EmitPolyline(points, n, p, emit);
    } else if (type == kQuadraticSplineRecord && n >= 2) {
      p = EmitSpline(points, n, p, emit);
    } else {
      return false;
    }
  }
  emit(Element(kClosePath));
  return true;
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
  plat::RecordReader buffer(data, size);
  while (buffer.remaining() > 0) {
    const size_t left = buffer.remaining();
    if (left < kContourHeaderBytes) return false;
    const uint8_t* start = data + buffer.position();
    const uint32_t bytes = buffer.u32();
    if (bytes < kContourHeaderBytes || bytes > left) return false;
    buffer.skip(bytes - 4);
    plat::RecordReader contour(start + 4, bytes - 4);
    if (!outline_bytes::EmitContour(contour, emit)) return false;
  }
  return true;
}

}  // namespace vx
