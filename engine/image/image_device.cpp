// Painting images on a device. An upright, unclipped image is one stretching copy; any
// other is painted row by row: every device pixel of the image's parallelogram is taken
// back through the inverse CTM to the unit square and to the nearest pixel of the image
// stretched to its device size, and only pixels inside the clip region are put.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/clip_region.h"
#include "core/color.h"
#include "core/eps.h"
#include "core/polygons.h"
#include "image/image.h"
#include "plat/gdi.h"

namespace vx {

namespace {

constexpr plat::DWORD kMaskRopOnes = 0x00E20746;   // the brush where the mask bit is 1
constexpr plat::DWORD kMaskRopZeros = 0x00B8074A;  // the brush where the mask bit is 0
constexpr double kAxisTolerance = 1e-7;
constexpr int kBoxLimit = 32764;
constexpr int kSpanLimit = 32766;
// Device coordinates beyond this are far outside any surface.
constexpr double kFarCoordinate = 1e9;
constexpr double kLargestIntermediate = 1 << 30;

bool IsAxisAligned(const UnitSquare& q) {
  return std::abs(q.c10.y - q.c00.y) < kAxisTolerance && std::abs(q.c01.x - q.c00.x) < kAxisTolerance;
}

bool IsUpright(const UnitSquare& q) { return IsAxisAligned(q) && q.c00.x <= q.c11.x && q.c00.y > q.c11.y; }

bool IsFinite(const UnitSquare& q) {
  for (const Point& p : {q.c00, q.c10, q.c01, q.c11})
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

int64_t Rounded(double v) { return std::llround(std::clamp(v, -kFarCoordinate, kFarCoordinate)); }
int Limited(int64_t v, int hi) { return static_cast<int>(std::clamp<int64_t>(v, 0, hi)); }

// The raster operation of a job, and for masks the brush of the current colour, set on
// the destination for one painting. Masks also get black text and white background
// colours there, so that a monochrome mask's bits mean what the operation expects.
class JobSetup {
 public:
  JobSetup(plat::HDC dc, const GState& g, const ImageJob& job) : dc_(dc) {
    if (!job.mask) return;
    rop_ = job.polarity ? kMaskRopOnes : kMaskRopZeros;
    brush_ = plat::CreateSolidBrush(ToColorRef(CurrentRgb(g)));
    previousBrush_ = plat::SelectObject(dc, brush_);
    textColor_ = plat::SetTextColor(dc, plat::RGB(0, 0, 0));
    backgroundColor_ = plat::SetBkColor(dc, plat::RGB(255, 255, 255));
  }
  ~JobSetup() {
    if (!brush_) return;
    plat::SetTextColor(dc_, textColor_);
    plat::SetBkColor(dc_, backgroundColor_);
    if (previousBrush_) plat::SelectObject(dc_, previousBrush_);
    plat::DeleteObject(brush_);
  }
  JobSetup(const JobSetup&) = delete;
  JobSetup& operator=(const JobSetup&) = delete;

  plat::DWORD rop() const { return rop_; }

 private:
  plat::HDC dc_;
  plat::DWORD rop_ = plat::SRCCOPY;
  plat::HBRUSH brush_;
  plat::HGDIOBJ previousBrush_;
  plat::COLORREF textColor_ = 0, backgroundColor_ = 0;
};

// One copy of the whole bitmap onto the device rectangle whose corner is C01.
void StretchUpright(plat::HDC dc, const UnitSquare& q, const ImageSource& source, plat::DWORD rop) {
  const auto coordinate = [](double v) { return static_cast<int>(Rounded(v)); };
  plat::StretchBlt(dc, coordinate(q.c01.x), coordinate(q.c01.y), coordinate(std::abs(q.c01.x - q.c10.x)),
                   coordinate(std::abs(q.c01.y - q.c10.y)), source.dc(), 0, 0, source.width(), source.height(), rop);
}

// Device pixel to bitmap pixel: the inverse CTM takes the pixel's centre to (u, v) in
// the unit square; of the image stretched to W' × H' pixels, (u, v) lies in pixel
// (floor(u·W'), floor((1 − v)·H')), which holds the bitmap pixel that nearest-neighbour
// stretching puts there. Along a row both stretched coordinates are stepped in 32.32
// fixed point; a pixel whose stepped value lies closer to a pixel boundary than the
// rounding of either computation can reach is computed in full, so that every pixel is
// the one the full computation gives.
class Sampler {
 public:
  Sampler(const UnitSquare& q, const VxMat3& inverse, const ImageSource& source)
      : inverse_(inverse),
        columns_(StretchedSize(q.c10, q.c00), source.width()),
        rows_(StretchedSize(q.c01, q.c00), source.height()),
        pixels_(source.pixels()) {}

  bool empty() const { return columns_.stretched == 0 || rows_.stretched == 0 || pixels_.empty(); }

  // Source pixel indexes for the stretched pixels the area can reach.
  void prepare(const plat::RECT& area) {
    double us[4], vs[4];
    int i = 0;
    for (const int y : {area.top, area.bottom - 1})
      for (const int x : {area.left, area.right - 1}) {
        const Point uv = Transform(inverse_, {x + 0.5, y + 0.5});
        us[i] = uv.x, vs[i++] = 1 - uv.y;
      }
    columns_.prepare(us, 1);
    rows_.prepare(vs, columns_.bitmap);
  }

  [[gnu::noinline]] uint32_t at(int x, int y) const {
    const Point uv = Transform(inverse_, {x + 0.5, y + 0.5});
    return pixels_[static_cast<size_t>(rows_.source(rows_.stretchedAt(1 - uv.y)) * columns_.bitmap +
                                       columns_.source(columns_.stretchedAt(uv.x)))];
  }

  // The pixels of row y from x0 up to x1.
  void row(int y, int x0, int x1, uint32_t* out) const {
    const double px = x0 + 0.5, py = y + 0.5;
    const Point uv = Transform(inverse_, {px, py});
    const Point last = Transform(inverse_, {x1 - 0.5, py});
    const double height = std::abs(py * inverse_.e[1][0]) + std::abs(inverse_.e[2][0]) + 1;
    const double heightV = std::abs(py * inverse_.e[1][1]) + std::abs(inverse_.e[2][1]) + 1;
    const double reach = std::max(std::abs(px), std::abs(x1 - 0.5));
    Stepper u = columns_.stepper(uv.x, last.x, inverse_.e[0][0], reach * std::abs(inverse_.e[0][0]) + height, x1 - x0);
    Stepper v = rows_.stepper(1 - uv.y, 1 - last.y, -inverse_.e[0][1],
                              reach * std::abs(inverse_.e[0][1]) + heightV, x1 - x0);
    const int32_t* columns = columns_.table.data();
    const int32_t* rowStarts = rows_.table.data();
    const uint64_t columnCount = columns_.table.size(), rowCount = rows_.table.size();
    const uint32_t* pixels = pixels_.data();
    for (int x = x0; x < x1; ++x, u.advance(), v.advance()) {
      const uint64_t column = u.entry(), row = v.entry();
      if (column < columnCount && row < rowCount) [[likely]] {
        *out++ = pixels[rowStarts[row] + columns[column]];
      } else {
        *out++ = at(x, y);
      }
    }
  }

 private:
  static constexpr double kOne = 4294967296.0;  // 1 in 32.32 fixed point
  static constexpr double kSteppable = 1 << 30;  // stretched values stepped in fixed point stay below this
  static constexpr int64_t kTableLimit = 1 << 22;

  // One stretched coordinate along a row, in fixed point, and the first stretched
  // pixel of its axis's table.
  struct Stepper {
    int64_t value = 0, step = 0;
    uint32_t guard = 0, certainSpan = 0;  // fractions in [guard, guard + certainSpan] are certain
    int64_t first = INT64_MIN / 2;         // until set, every pixel lies beyond the table

    void advance() { value += step; }
    // The table entry of the stepped pixel, or one past any table when the pixel is
    // uncertain or not stepped at all.
    uint64_t entry() const {
      const uint32_t fraction = static_cast<uint32_t>(static_cast<uint64_t>(value));
      const auto entry = static_cast<uint64_t>((value >> 32) - first);
      return fraction - guard > certainSpan ? UINT64_MAX : entry;
    }
  };

  // One axis: the stretched size, the bitmap's size and the stretched-to-source table.
  struct Axis {
    Axis(int64_t stretchedSize, int64_t size) : stretched(stretchedSize), bitmap(size) {}

    // The pixel of a row or column of the stretched size at a position on 0..1.
    int64_t stretchedAt(double unit) const {
      const auto n = static_cast<double>(stretched);
      return std::clamp<int64_t>(static_cast<int64_t>(std::floor(std::clamp(unit * n, 0.0, n))), 0, stretched - 1);
    }
    int64_t source(int64_t s) const { return (2 * s + 1) * bitmap / (2 * stretched); }

    // The table from one stretched pixel before the area's reach to one after, each
    // entry the source pixel times `scale` (the pixels a source step skips), stretched
    // pixels beyond the image taking its edge.
    void prepare(const double (&units)[4], int64_t scale) {
      int64_t lo = stretched, hi = -1;
      for (const double unit : units) lo = std::min(lo, stretchedAt(unit)), hi = std::max(hi, stretchedAt(unit));
      table.clear();
      first = lo - 1;
      if (hi + 1 - first >= kTableLimit) return;
      for (int64_t s = first; s <= hi + 1; ++s)
        table.push_back(static_cast<int32_t>(source(std::clamp<int64_t>(s, 0, stretched - 1)) * scale));
    }

    // Steps unit·W' from its value at the row's first pixel to the last by unit slope
    // `slope` per pixel; `magnitude` bounds the terms the unit is summed from.
    Stepper stepper(double start, double end, double slope, double magnitude, int count) const {
      Stepper s;  // uncertain everywhere until set
      const auto n = static_cast<double>(stretched);
      const double t0 = start * n, t1 = end * n, dt = slope * n;
      if (!(std::abs(t0) < kSteppable && std::abs(t1) < kSteppable && std::abs(dt) < kSteppable)) return s;
      // The full computation's rounding, twice (once against each), the start's and the
      // slope's rounding to fixed point and the slope's own, over the row.
      const double bound = std::ldexp(n * magnitude, -47) + std::ldexp(1.0, -32) +
                           count * (std::ldexp(1.0, -32) + std::ldexp(std::abs(dt), -52));
      if (!(bound < 0.25) || table.empty()) return s;
      s.value = std::llround(t0 * kOne);
      s.step = std::llround(dt * kOne);
      s.guard = static_cast<uint32_t>(std::ceil(bound * kOne)) + 1;
      s.certainSpan = static_cast<uint32_t>((uint64_t{1} << 32) - 2 * uint64_t{s.guard});
      s.first = first;
      return s;
    }

    int64_t stretched, bitmap;
    int64_t first = 0;
    std::vector<int32_t> table;
  };

  static int64_t StretchedSize(Point a, Point b) {
    return std::llround(std::min(std::hypot(a.x - b.x, a.y - b.y), kLargestIntermediate));
  }

  VxMat3 inverse_;
  Axis columns_, rows_;
  std::vector<uint32_t> pixels_;
};

struct Span {
  int left = 0, right = 0;  // [left, right)
};

// The device pixels of the parallelogram C00, C10, C11, C01: the rows of its box and,
// per row, the leftmost and rightmost x its edges reach there.
class Parallelogram {
 public:
  explicit Parallelogram(const UnitSquare& q) {
    const Point corners[4] = {q.c00, q.c10, q.c11, q.c01};
    for (int i = 0; i < 4; ++i) x_[i] = Rounded(corners[i].x), y_[i] = Rounded(corners[i].y);
  }

  plat::RECT box() const {
    const auto [x0, x1] = std::minmax_element(x_, x_ + 4);
    const auto [y0, y1] = std::minmax_element(y_, y_ + 4);
    return {Limited(*x0, kBoxLimit), Limited(*y0, kBoxLimit), Limited(*x1, kBoxLimit), Limited(*y1, kBoxLimit)};
  }

  Span span(int y) const {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    const auto reach = [&](double x) { lo = std::min(lo, x), hi = std::max(hi, x); };
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if (y < std::min(y_[i], y_[j]) || y > std::max(y_[i], y_[j])) continue;
      if (y_[i] == y_[j]) {
        reach(static_cast<double>(x_[i]));
        reach(static_cast<double>(x_[j]));
      } else {
        const double t = static_cast<double>(y - y_[i]) / static_cast<double>(y_[j] - y_[i]);
        reach(static_cast<double>(x_[i]) + t * static_cast<double>(x_[j] - x_[i]));
      }
    }
    if (lo > hi) return {};
    return {Limited(std::llround(lo), kSpanLimit), Limited(std::llround(hi), kSpanLimit)};
  }

 private:
  int64_t x_[4], y_[4];
};

// The clip region selected into a DC for one painting, then removed.
class SelectedClip {
 public:
  SelectedClip(plat::HDC dc, plat::HRGN region) : dc_(dc) { plat::SelectClipRgn(dc, region); }
  ~SelectedClip() { plat::SelectClipRgn(dc_, plat::HRGN{}); }
  SelectedClip(const SelectedClip&) = delete;
  SelectedClip& operator=(const SelectedClip&) = delete;

 private:
  plat::HDC dc_;
};

void PaintPixelByPixel(EngineContext& c, plat::HDC dc, const UnitSquare& q, const ImageSource& source,
                       plat::DWORD rop) {
  VxMat3 inverse;
  if (!Invert(c.current().CTM.M, &inverse)) return;
  Sampler sampler(q, inverse, source);
  if (sampler.empty()) return;
  const Parallelogram shape(q);
  // Pixels beyond what the device can change would only cost time.
  plat::RECT area = shape.box(), drawable{};
  if (plat::GetClipBox(dc, &drawable) != 0) area = IntersectRects(area, drawable);
  plat::HRGN clip;
  if (HasClipPath(c.current())) {
    clip = CurrentClipRegion(c).region;
    plat::RECT clipBox{};
    if (!clip || plat::GetRgnBox(clip, &clipBox) == plat::NULLREGION) return;
    area = IntersectRects(area, clipBox);
  }
  if (area.right <= area.left || area.bottom <= area.top) return;
  const SelectedClip selected(dc, clip);
  sampler.prepare(area);
  std::vector<uint32_t> row(static_cast<size_t>(area.right - area.left));
  for (int y = area.top; y < area.bottom; ++y) {
    const Span span = shape.span(y);
    const int x0 = std::max<int>(span.left, area.left), x1 = std::min<int>(span.right, area.right);
    if (x0 >= x1) continue;
    sampler.row(y, x0, x1, row.data());
    plat::PutPixelRow(dc, x0, y, row.data(), x1 - x0, rop);
  }
}

}  // namespace

void PaintImageOnDevice(EngineContext& c, plat::HDC dc, const ImageSource& source, const ImageJob& job) {
  const GState& g = c.current();
  const UnitSquare q = DeviceCorners(g);
  if (!IsFinite(q)) return;
  const JobSetup setup(dc, g, job);
  if (IsUpright(q) && !HasClipPath(g)) {
    StretchUpright(dc, q, source, setup.rop());
  } else {
    PaintPixelByPixel(c, dc, q, source, setup.rop());
  }
}

}  // namespace vx
