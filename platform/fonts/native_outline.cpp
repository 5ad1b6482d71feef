// Native outline synthesis: each contour starts at an on-curve point (or, when it has
// none, at the midpoint of its last and first control points); runs of on-curve points
// become line records, and each run of off-curve points with the on-curve point after
// it becomes one quadratic spline record.
#include "fonts/native_outline.h"

#include <algorithm>
#include <cmath>

#include "plat/fonts.h"
#include "plat/record.h"

namespace plat {

namespace {

struct DesignPoint {
  double x = 0;
  double y = 0;
};

// 16.16 fixed point, kept inside the range a FIXED holds.
int32_t ToFixed(double value) {
  const double scaled = std::round(value * 65536.0);
  return static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

void PatchU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PatchU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

class ContourWriter {
 public:
  ContourWriter(std::vector<uint8_t>& out, const OutlinePlacement& placement, OutlineBox& box)
      : out_(out), writer_(out), placement_(placement), box_(box) {}

  void begin(DesignPoint start) {
    contourAt_ = out_.size();
    writer_.u32(0);
    writer_.u32(TT_POLYGON_TYPE);
    point(start);
  }

  // Adds p to a record of the given type, starting a new record when the type changes.
  void add(WORD type, DesignPoint p) {
    if (type != recordType_) {
      endRecord();
      recordAt_ = out_.size();
      recordType_ = type;
      writer_.u16(type);
      writer_.u16(0);
    }
    point(p);
    ++recordPoints_;
  }

  void endRecord() {
    if (recordType_ != 0) PatchU16(out_, recordAt_ + 2, static_cast<uint16_t>(recordPoints_));
    recordType_ = 0;
    recordPoints_ = 0;
  }

  void end() {
    endRecord();
    PatchU32(out_, contourAt_, static_cast<uint32_t>(out_.size() - contourAt_));
  }

 private:
  void point(DesignPoint p) {
    const double x = placement_.scale * (p.x * placement_.m11 + p.y * placement_.m21);
    const double y = placement_.scale * (p.x * placement_.m12 + p.y * placement_.m22);
    writer_.i32(ToFixed(x));
    writer_.i32(ToFixed(y));
    if (box_.empty) {
      box_ = OutlineBox{x, y, x, y, false};
    } else {
      box_.xMin = std::min(box_.xMin, x);
      box_.yMin = std::min(box_.yMin, y);
      box_.xMax = std::max(box_.xMax, x);
      box_.yMax = std::max(box_.yMax, y);
    }
  }

  std::vector<uint8_t>& out_;
  RecordWriter writer_;
  const OutlinePlacement& placement_;
  OutlineBox& box_;
  size_t contourAt_ = 0;
  size_t recordAt_ = 0;
  WORD recordType_ = 0;
  size_t recordPoints_ = 0;
};

bool IsOn(char tag) { return FT_CURVE_TAG(tag) == FT_CURVE_TAG_ON; }
bool IsCubic(char tag) { return FT_CURVE_TAG(tag) == FT_CURVE_TAG_CUBIC; }

// One contour of points [first, last]; the records stop at 65,535 points each by
// construction, since an outline has fewer points than that.
void AppendContour(const FT_Outline& outline, int first, int last, ContourWriter& writer) {
  const int count = last - first + 1;
  auto at = [&](int k) {
    const FT_Vector& v = outline.points[first + (k % count)];
    return DesignPoint{static_cast<double>(v.x), static_cast<double>(v.y)};
  };
  auto on = [&](int k) { return IsOn(outline.tags[first + (k % count)]); };

  int startIndex = -1;
  for (int k = 0; k < count && startIndex < 0; ++k)
    if (on(k)) startIndex = k;

  DesignPoint start;
  int from = 0;
  if (startIndex >= 0) {
    start = at(startIndex);
    from = startIndex + 1;
  } else {
    const DesignPoint a = at(count - 1), b = at(0);
    start = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  }
  writer.begin(start);
  // Points after the start, all the way round; the way back to the start is a line
  // the close draws, or the end of a spline.
  bool inSpline = false;
  for (int k = from; k < from + count - (startIndex >= 0 ? 1 : 0); ++k) {
    if (on(k)) {
      writer.add(inSpline ? TT_PRIM_QSPLINE : TT_PRIM_LINE, at(k));
      if (inSpline) writer.endRecord();
      inSpline = false;
    } else {
      writer.add(TT_PRIM_QSPLINE, at(k));
      inSpline = true;
    }
  }
  if (inSpline) writer.add(TT_PRIM_QSPLINE, start);
  writer.end();
}

bool ContoursWellFormed(const FT_Outline& outline) {
  int previous = -1;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int end = outline.contours[c];
    if (end <= previous || end >= outline.n_points) return false;
    previous = end;
  }
  return true;
}

}  // namespace

NativeOutlineResult AppendNativeOutline(const FT_Outline& outline, const OutlinePlacement& placement,
                                        std::vector<uint8_t>& out, OutlineBox& box) {
  if (outline.n_contours < 0 || outline.n_points < 0 || !ContoursWellFormed(outline))
    return NativeOutlineResult::malformed;
  for (int i = 0; i < outline.n_points; ++i)
    if (IsCubic(outline.tags[i])) return NativeOutlineResult::cubicSegments;
  ContourWriter writer(out, placement, box);
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int last = outline.contours[c];
    if (last > first) AppendContour(outline, first, last, writer);
    first = last + 1;
  }
  return NativeOutlineResult::ok;
}

}  // namespace plat
