/*
 * Turns two forms of a glyph outline into the same kind of contour list and compares them.
 * DecodeNative walks a native buffer contour by contour and hands the records of each to
 * DecodeRecords; DecomposeWithFreeType gathers contours from FreeType's callbacks, which share a
 * Decomposition through the user pointer. Both routes raise quadratics to cubics with the same
 * function and close contours with a line where needed, so an implied closing edge makes no
 * difference. CompareOutlines then pairs contours by position and lets the two of a pair start at
 * different points.
 */
#include "platform/fonts/outline_decoder.h"

#include <cmath>
#include <sstream>

#include "plat/record.h"

namespace testing_support {

namespace {

Pt ReadPoint(plat::RecordReader& in) {
  const double x = in.i32() / 65536.0;
  const double y = in.i32() / 65536.0;
  return {x, y};
}

Pt Mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Raises the degree without changing the curve: p (0, 0), b (0, 300) and e (150, 300) give the
// controls (0, 200) and (50, 300).
Segment CubicOfQuadratic(Pt p, Pt b, Pt e) {
  return Segment{true, {(p.x + 2 * b.x) / 3, (p.y + 2 * b.y) / 3}, {(e.x + 2 * b.x) / 3, (e.y + 2 * b.y) / 3}, e};
}

bool Near(Pt a, Pt b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

std::string Show(Pt p) {
  std::ostringstream s;
  s << "(" << p.x << ", " << p.y << ")";
  return s.str();
}

// Closes the contour with a line when its last segment does not end at the start.
void CloseContour(Contour& contour) {
  const Pt last = contour.segments.empty() ? contour.start : contour.segments.back().end;
  // A contour without segments counts as closed. The tolerance is far below the buffer's step of
  // 1/65536, so it forgives rounding and no real gap.
  if (!Near(last, contour.start, 1e-9)) contour.segments.push_back(Segment{false, {}, {}, contour.start});
}

// Expects the reader just past the contour header and end within the data. Segments continue from
// the contour's start, across record borders too.
bool DecodeRecords(plat::RecordReader& in, size_t end, Contour& contour, std::string& why) {
  Pt p = contour.start;
  while (in.position() < end) {
    if (end - in.position() < 4) return why = "record header past the contour", false;
    const uint16_t type = in.u16();
    const uint16_t count = in.u16();
    if (count == 0 || (type == 2 && count < 2)) return why = "record of too few points", false;
    if (type != 1 && type != 2) return why = "unknown record type", false;
    // Compares in whole points before reading any: 20 bytes left hold 2 points, so a count of 3 is
    // refused.
    if ((end - in.position()) / 8 < count) return why = "points past the contour", false;
    std::vector<Pt> points;
    for (uint16_t i = 0; i < count; ++i) points.push_back(ReadPoint(in));
    if (type == 1) {
      for (const Pt q : points) contour.segments.push_back(Segment{false, {}, {}, q});
      p = points.back();
      continue;
    }
    // A spline of n points makes n - 1 curves. With controls b0, b1, b2 and an end, i = 0 stops
    // midway between b0 and b1, i = 1 midway between b1 and b2, and i = 2 takes the stored end and
    // leaves the loop.
    for (size_t i = 0; i + 1 < points.size();) {
      const Pt b = points[i];
      Pt e;
      if (i + 2 < points.size()) {
        e = Mid(b, points[i + 1]);
        i += 1;
      } else {
        e = points[i + 1];
        i += 2;
      }
      contour.segments.push_back(CubicOfQuadratic(p, b, e));
      p = e;
    }
  }
  return true;
}

// State carried between FreeType's callbacks. They are not told where a segment starts, so current
// keeps the last point reached.
struct Decomposition {
  std::vector<Contour> contours;
  double divisor = 1;
  Pt current;
};

Pt Scaled(const FT_Vector* v, double divisor) {
  return {static_cast<double>(v->x) / divisor, static_cast<double>(v->y) / divisor};
}

// FreeType opens each contour with this callback, so the others can rely on contours.back().
// Returning 0 lets the walk go on.
int MoveTo(const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposition*>(user);
  d.current = Scaled(to, d.divisor);
  d.contours.push_back(Contour{d.current, {}});
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposition*>(user);
  d.current = Scaled(to, d.divisor);
  d.contours.back().segments.push_back(Segment{false, {}, {}, d.current});
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposition*>(user);
  const Pt e = Scaled(to, d.divisor);
  d.contours.back().segments.push_back(CubicOfQuadratic(d.current, Scaled(control, d.divisor), e));
  d.current = e;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposition*>(user);
  d.current = Scaled(to, d.divisor);
  d.contours.back().segments.push_back(Segment{true, Scaled(c1, d.divisor), Scaled(c2, d.divisor), d.current});
  return 0;
}

// Zero-length lines say nothing about the shape.
std::vector<Segment> WithoutEmptyLines(const Contour& contour, double tolerance) {
  std::vector<Segment> kept;
  Pt p = contour.start;
  for (const Segment& s : contour.segments) {
    // p stays put when a line is dropped, so a run of tiny lines is measured from the last kept
    // point.
    if (!s.curve && Near(p, s.end, tolerance)) continue;
    kept.push_back(s);
    p = s.end;
  }
  return kept;
}

std::string CompareContour(const Contour& actual, const Contour& expected, double tolerance) {
  const std::vector<Segment> a = WithoutEmptyLines(actual, tolerance);
  const std::vector<Segment> e = WithoutEmptyLines(expected, tolerance);
  if (a.size() != e.size())
    return std::to_string(a.size()) + " segments instead of " + std::to_string(e.size());
  // Rotate the expected contour to begin where the actual one does.
  size_t shift = e.size();
  // A segment starts where the one before it ends; for i = 0 of four that is (0 + 4 - 1) % 4 = 3,
  // the last one. A shift of e.size() means no match yet.
  for (size_t i = 0; i < e.size() && shift == e.size(); ++i)
    if (Near(e[(i + e.size() - 1) % e.size()].end, actual.start, tolerance)) shift = i;
  if (shift == e.size()) return "start " + Show(actual.start) + " is no point of the expected contour";
  for (size_t i = 0; i < a.size(); ++i) {
    const Segment& x = a[i];
    const Segment& y = e[(i + shift) % e.size()];
    if (x.curve != y.curve || !Near(x.end, y.end, tolerance) ||
        (x.curve && (!Near(x.c1, y.c1, tolerance) || !Near(x.c2, y.c2, tolerance))))
      return "segment " + std::to_string(i) + " ends at " + Show(x.end) + " instead of " + Show(y.end);
  }
  return {};
}

}  // namespace

bool DecodeNative(const uint8_t* data, size_t size, std::vector<Contour>& out, std::string& why) {
  plat::RecordReader in(data, size);
  while (in.remaining() > 0) {
    const size_t at = in.position();
    if (in.remaining() < 16) return why = "contour header past the end", false;
    const uint32_t bytes = in.u32();
    in.u32();
    // The count includes the 16-byte header. Comparing it with size - at keeps at + bytes within
    // the data.
    if (bytes < 16 || bytes > size - at) return why = "contour size out of range", false;
    Contour contour{ReadPoint(in), {}};
    if (!DecodeRecords(in, at + bytes, contour, why)) return false;
    CloseContour(contour);
    out.push_back(contour);
  }
  return true;
}

std::vector<Contour> DecomposeWithFreeType(const FT_Outline& outline, double divisor) {
  // Zeroed shift and delta make FreeType pass the coordinates on unscaled.
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  Decomposition d;
  d.divisor = divisor;
  FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &d);
  for (Contour& contour : d.contours) CloseContour(contour);
  return d.contours;
}

std::string CompareOutlines(const std::vector<Contour>& actual, const std::vector<Contour>& expected,
                            double tolerance) {
  if (actual.size() != expected.size())
    return std::to_string(actual.size()) + " contours instead of " + std::to_string(expected.size());
  for (size_t c = 0; c < actual.size(); ++c)
    if (std::string why = CompareContour(actual[c], expected[c], tolerance); !why.empty())
      return "contour " + std::to_string(c) + ": " + why;
  return {};
}

}  // namespace testing_support
