// One-pixel lines and wide-pen outlines.
#include "gdi/raster/line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat::gdi {

namespace {

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The range [t0, t1) of major steps whose major coordinate lies in [lo, hi).
void ClipMajor(int64_t start, int64_t sign, int64_t lo, int64_t hi, int64_t& t0, int64_t& t1) {
  if (sign > 0) {
    t0 = std::max(t0, lo - start);
    t1 = std::min(t1, hi - start);
  } else {
    t0 = std::max(t0, start - (hi - 1));
    t1 = std::min(t1, start - lo + 1);
  }
}

// Narrows [t0, t1) to the steps whose minor offset floor((2 t m + n) / 2n) lies in
// [lo, hi] (offsets counted along the minor direction).
void ClipMinor(int64_t m, int64_t n, int64_t lo, int64_t hi, int64_t& t0, int64_t& t1) {
  if (m == 0) {
    if (lo > 0 || hi < 0) t1 = t0;
    return;
  }
  t0 = std::max(t0, CeilDiv(2 * n * lo - n, 2 * m));
  t1 = std::min(t1, CeilDiv(2 * n * (hi + 1) - n, 2 * m));
}

void EmitSpan(SpanSink sink, int64_t y, int64_t x0, int64_t x1) {
  const int32_t xs[2] = {static_cast<int32_t>(x0), static_cast<int32_t>(x1)};
  sink.emit(sink.context, static_cast<int32_t>(y), 1, xs, 1);
}

}  // namespace

void TraceLine(POINT a, POINT b, const RECT& clip, SpanSink sink) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0 || clip.left >= clip.right || clip.top >= clip.bottom) return;
  const int64_t m = xMajor ? std::abs(dy) : std::abs(dx);
  const int64_t majorStart = xMajor ? a.x : a.y, minorStart = xMajor ? a.y : a.x;
  const int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorLo = xMajor ? clip.left : clip.top, majorHi = xMajor ? clip.right : clip.bottom;
  const int64_t minorLo = xMajor ? clip.top : clip.left, minorHi = xMajor ? clip.bottom : clip.right;

  int64_t t0 = 0, t1 = n;
  ClipMajor(majorStart, majorSign, majorLo, majorHi, t0, t1);
  const int64_t offLo = minorSign > 0 ? minorLo - minorStart : minorStart - (minorHi - 1);
  const int64_t offHi = minorSign > 0 ? minorHi - 1 - minorStart : minorStart - minorLo;
  ClipMinor(m, n, offLo, offHi, t0, t1);
  if (t0 >= t1) return;

  int64_t num = 2 * t0 * m + n;
  int64_t offset = num / (2 * n);
  int64_t rem = num % (2 * n);
  int64_t spanStart = 0, spanY = 0;
  bool open = false;
  for (int64_t t = t0; t < t1; ++t) {
    const int64_t major = majorStart + majorSign * t, minor = minorStart + minorSign * offset;
    if (!xMajor) {
      EmitSpan(sink, major, minor, minor + 1);
    } else if (!open || minor != spanY) {
      if (open) {
        const int64_t last = major - majorSign;
        EmitSpan(sink, spanY, std::min(spanStart, last), std::max(spanStart, last) + 1);
      }
      open = true;
      spanStart = major;
      spanY = minor;
    }
    rem += 2 * m;
    if (rem >= 2 * n) {
      rem -= 2 * n;
      ++offset;
    }
  }
  if (open) {
    const int64_t last = majorStart + majorSign * (t1 - 1);
    EmitSpan(sink, spanY, std::min(spanStart, last), std::max(spanStart, last) + 1);
  }
}

int32_t NearestFixed(double pixels) {
  const double up = pixels * kFixOne + 0.5;
  if (!(std::abs(up) < 0x1p30)) return static_cast<int32_t>(std::floor(up));
  // Truncation and a correction, cheaper than floor without rounding instructions.
  const auto i = static_cast<int32_t>(up);
  return i - (i > up);
}

double OneStepSlope(double step) { return std::tan(step * (1 - 1e-6)); }

bool WithinOneStep(double cross, double dot, double slope) { return dot > 0 && std::abs(cross) < slope * dot; }

namespace {

struct Vec {
  double x, y;
};

// Builds the outline polygons; every polygon is stored with the same orientation.
class Outliner {
 public:
  Outliner(int width, std::vector<FixedPoint>& points, std::vector<int>& counts)
      : half_(width / 2.0), points_(points), counts_(counts) {
    const double limit = std::acos(std::max(-1.0, 1.0 - 0.1 / half_));
    step_ = std::clamp(limit, 2 * std::numbers::pi / 256, 2 * std::numbers::pi / 16);
    oneStepSlope_ = OneStepSlope(step_);
  }

  // Whether a turn by cross : dot surely takes one arc step.
  bool withinOneStep(double cross, double dot) const { return WithinOneStep(cross, dot, oneStepSlope_); }

  FixedPoint corner(Vec centre, Vec offset) const { return Fix(centre.x + offset.x, centre.y + offset.y); }

  void segment(Vec a, Vec b, Vec normal) {
    begin();
    add(corner(a, normal));
    add(corner(b, normal));
    add(corner(b, Neg(normal)));
    add(corner(a, Neg(normal)));
    end();
  }

  // The round piece at centre from `from` to `to` (offsets of length half width),
  // turning by sweep radians.
  void arc(Vec centre, Vec from, Vec to, double sweep) {
    begin();
    add(Fix(centre.x, centre.y));
    add(corner(centre, from));
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / step_)));
    ring(centre, from, sweep / steps, steps - 1);
    add(corner(centre, to));
    end();
  }

  void disc(Vec centre) {
    begin();
    const int steps = static_cast<int>(std::ceil(2 * std::numbers::pi / step_));
    add(corner(centre, Vec{half_, 0}));
    ring(centre, Vec{half_, 0}, 2 * std::numbers::pi / steps, steps - 1);
    end();
  }

  double half() const { return half_; }

  static Vec Neg(Vec v) { return Vec{-v.x, -v.y}; }

 private:
  static FixedPoint Fix(double x, double y) { return FixedPoint{NearestFixed(x), NearestFixed(y)}; }
  // `count` points after `from`, each turned by `each` radians further, on the circle
  // whose chords lie as far inside the true circle as their corners lie outside.
  void ring(Vec centre, Vec from, double each, int count) {
    if (count <= 0) return;
    const Turn& t = turn(each);
    Vec v{from.x * t.scale, from.y * t.scale};
    for (int i = 0; i < count; ++i) {
      v = Vec{v.x * t.c - v.y * t.s, v.x * t.s + v.y * t.c};
      add(Fix(centre.x + v.x, centre.y + v.y));
    }
  }
  // The rotation by `each` and the ring's scale, kept for the last angle asked (the caps
  // of a line, and lines of one width, turn by the same angles).
  struct Turn {
    double each = 0, scale = 0, c = 0, s = 0;
    bool set = false;
  };
  const Turn& turn(double each) {
    if (!turn_.set || turn_.each != each) turn_ = Turn{each, 2 / (1 + std::cos(each / 2)), std::cos(each), std::sin(each), true};
    return turn_;
  }
  Turn turn_;
  void begin() { first_ = points_.size(); }
  void add(FixedPoint p) { points_.push_back(p); }
  // Reverses the polygon when it runs the other way round than the reference.
  void end() {
    double area = 0;
    const FixedPoint o = points_[first_];
    for (size_t i = first_ + 1; i + 1 < points_.size(); ++i) {
      const double ax = points_[i].x - o.x, ay = points_[i].y - o.y;
      const double bx = points_[i + 1].x - o.x, by = points_[i + 1].y - o.y;
      area += ax * by - ay * bx;
    }
    if (area > 0) std::reverse(points_.begin() + static_cast<std::ptrdiff_t>(first_), points_.end());
    counts_.push_back(static_cast<int>(points_.size() - first_));
  }

  double half_;
  double step_;
  double oneStepSlope_;
  std::vector<FixedPoint>& points_;
  std::vector<int>& counts_;
  size_t first_ = 0;
};

Vec Centre(POINT p) { return Vec{p.x + 0.5, p.y + 0.5}; }

Vec Normal(Vec a, Vec b, double half) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
  return Vec{-dy / length * half, dx / length * half};
}

// The join at a vertex between the segments with the given normals: the round piece
// on the outer side of the turn.
void Join(Outliner& out, Vec centre, Vec n1, Vec n2) {
  const double cross = n1.x * n2.y - n1.y * n2.x, dot = n1.x * n2.x + n1.y * n2.y;
  if (cross == 0 && dot > 0) return;
  if (cross == 0) {  // the line turns back: a half disc ahead
    out.arc(centre, n1, Outliner::Neg(n1), -std::numbers::pi);
    return;
  }
  // A turn of one step needs no angle: its arc is its two ends.
  const double angle = out.withinOneStep(cross, dot) ? 0 : std::atan2(cross, dot);
  if (cross > 0)
    out.arc(centre, Outliner::Neg(n1), Outliner::Neg(n2), angle);
  else
    out.arc(centre, n1, n2, angle);
}

}  // namespace

void OutlineWideLine(const POINT* points, int count, bool closed, int width, std::vector<FixedPoint>& outPoints,
                     std::vector<int>& outCounts) {
  // Kept between calls to save allocations; the layer runs on one thread.
  static std::vector<Vec> v, normals;
  v.clear();
  for (int i = 0; i < count; ++i)
    if (i == 0 || points[i].x != points[i - 1].x || points[i].y != points[i - 1].y) v.push_back(Centre(points[i]));
  if (closed && v.size() > 1 && v.front().x == v.back().x && v.front().y == v.back().y) v.pop_back();
  Outliner out(width, outPoints, outCounts);
  if (v.empty()) return;
  if (v.size() == 1) {
    out.disc(v[0]);
    return;
  }
  const size_t n = v.size();
  const size_t segments = closed ? n : n - 1;
  normals.resize(segments);
  for (size_t i = 0; i < segments; ++i) {
    normals[i] = Normal(v[i], v[(i + 1) % n], out.half());
    out.segment(v[i], v[(i + 1) % n], normals[i]);
  }
  for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
    Join(out, v[i], normals[(i + segments - 1) % segments], normals[i]);
  if (!closed) {
    out.arc(v[0], Outliner::Neg(normals[0]), normals[0], -std::numbers::pi);
    out.arc(v[n - 1], normals[segments - 1], Outliner::Neg(normals[segments - 1]), -std::numbers::pi);
  }
}

}  // namespace plat::gdi
