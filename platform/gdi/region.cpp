// Regions as row spans, the region objects and the DC's clip region.
#include "gdi/region.h"

#include <algorithm>
#include <climits>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/raster/fill.h"

namespace plat::gdi {

namespace {

// Appends rows to a region under construction, top to bottom.
class RegionBuilder {
 public:
  // Rows must come in increasing y, since an earlier or repeated y would be appended below the
  // last row instead of merging with it. A row without spans is skipped; if a later row follows,
  // the loop below fills the gap with empty rows.
  void row(int32_t y, const int32_t* xs, int32_t spans) {
    if (spans <= 0) return;
    // The leading 0 keeps rowStart one entry longer than the rows. With one span each in rows 5
    // and 8 it grows from {0} to {0, 2}, is padded to {0, 2, 2, 2} and ends as {0, 2, 2, 2, 4}, so
    // bottom() is 9.
    if (r_.rowStart.empty()) {
      r_.top = y;
      r_.rowStart.push_back(0);
    }
    while (r_.bottom() < y) r_.rowStart.push_back(static_cast<uint32_t>(r_.xs.size()));
    r_.xs.insert(r_.xs.end(), xs, xs + 2 * spans);
    r_.rowStart.push_back(static_cast<uint32_t>(r_.xs.size()));
    RECT& b = r_.box;
    // A box without width marks the first stored row, the only time its top is set.
    if (b.left >= b.right) b = RECT{xs[0], y, xs[2 * spans - 1], y + 1};
    b.left = std::min(b.left, xs[0]);
    b.right = std::max(b.right, xs[2 * spans - 1]);
    b.bottom = y + 1;
  }
  SpanRegion finish() { return std::move(r_); }

 private:
  SpanRegion r_;
};

// Receives bands from the polygon filler: the same spans hold for all the rows, so they are stored
// once per row. context is the RegionBuilder that RegionFromPolygons passes in.
void CollectRows(void* context, int32_t y, int32_t rows, const int32_t* xs, int32_t spans) {
  auto* builder = static_cast<RegionBuilder*>(context);
  for (int32_t i = 0; i < rows; ++i) builder->row(y + i, xs, spans);
}

bool Keeps(RegionOp op, bool inA, bool inB) {
  switch (op) {
    case RegionOp::And: return inA && inB;
    case RegionOp::Or: return inA || inB;
    case RegionOp::Xor: return inA != inB;
    case RegionOp::Diff: return inA && !inB;
  }
  return false;
}

// The spans of one row combined: a sweep over the ends of both lists.
void CombineRow(const int32_t* a, int32_t na, const int32_t* b, int32_t nb, RegionOp op, std::vector<int32_t>& out) {
  out.clear();
  int32_t i = 0, j = 0;  // next end in a and b (2 na and 2 nb ends)
  bool open = false;
  while (i < 2 * na || j < 2 * nb) {
    // An exhausted list reports INT32_MAX, so the other list's ends are taken first; real
    // coordinates have to stay below that value.
    const int32_t xa = i < 2 * na ? a[i] : INT32_MAX, xb = j < 2 * nb ? b[j] : INT32_MAX;
    const int32_t x = std::min(xa, xb);
    if (xa == x) ++i;
    if (xb == x) ++j;
    // An odd number of passed ends means x lies inside a span. For XOR of [0, 10) and [5, 15) the
    // result switches at 0, 5, 10 and 15, giving [0, 5) and [10, 15).
    const bool keep = Keeps(op, i % 2 == 1, j % 2 == 1);
    if (keep == open) continue;
    // Touching spans close and reopen at the same x. Dropping that end joins them, so [0, 5) and
    // [5, 8) become [0, 8).
    if (keep && !out.empty() && out.back() == x) {
      out.pop_back();
    } else {
      out.push_back(x);
    }
    open = keep;
  }
}

}  // namespace

// The pointer leads into xs, so it holds only while the region lives unchanged.
const int32_t* SpanRegion::row(int32_t y, int32_t& count) const {
  if (y < top || y >= bottom()) {
    count = 0;
    return nullptr;
  }
  const size_t i = static_cast<size_t>(y - top);
  count = static_cast<int32_t>((rowStart[i + 1] - rowStart[i]) / 2);
  return xs.data() + rowStart[i];
}

SpanRegion SpanRegion::moved(int32_t dx, int32_t dy) const {
  SpanRegion r = *this;
  r.top += dy;
  for (int32_t& x : r.xs) x += dx;
  // rowStart holds offsets into xs and needs no shift; an empty region keeps its zero box.
  if (!r.empty()) r.box = RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  return r;
}

SpanRegion RegionFromPolygons(const FixedPoint* points, const int* counts, int polygons, FillRule rule) {
  RegionBuilder builder;
  // The clip rectangle spans the same limits that Limited applies to the points of
  // CreatePolyPolygonRgn.
  const RECT everywhere{-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};
  FillPolygons(points, counts, polygons, rule, everywhere, SpanSink{&CollectRows, &builder});
  return builder.finish();
}

// Stores one span per pixel row, so memory grows with the height. An empty or inverted rectangle
// gives an empty region.
SpanRegion RegionFromRect(const RECT& r) {
  RegionBuilder builder;
  const int32_t xs[2] = {r.left, r.right};
  if (r.left < r.right)
    for (int32_t y = r.top; y < r.bottom; ++y) builder.row(y, xs, 1);
  return builder.finish();
}

SpanRegion CombineRegions(const SpanRegion& a, const SpanRegion& b, RegionOp op) {
  RegionBuilder builder;
  // An empty region has top 0, which would stretch the range of OR and XOR to row 0. These
  // extremes leave the other region's range alone and make the loop run zero times when nothing
  // can result.
  const auto top = [](const SpanRegion& r) { return r.empty() ? INT32_MAX : r.top; };
  const auto bottom = [](const SpanRegion& r) { return r.empty() ? INT32_MIN : r.bottom(); };
  // Rows that can hold a result: both regions' for AND, a's for DIFF, either's else.
  int32_t first = std::min(top(a), top(b)), last = std::max(bottom(a), bottom(b));
  if (op == RegionOp::And) first = std::max(top(a), top(b)), last = std::min(bottom(a), bottom(b));
  if (op == RegionOp::Diff) first = top(a), last = bottom(a);
  std::vector<int32_t> spans;
  for (int32_t y = first; y < last; ++y) {
    int32_t na = 0, nb = 0;
    const int32_t* xa = a.row(y, na);
    const int32_t* xb = b.row(y, nb);
    CombineRow(xa, na, xb, nb, op, spans);
    builder.row(y, spans.data(), static_cast<int32_t>(spans.size() / 2));
  }
  return builder.finish();
}

}  // namespace plat::gdi

namespace plat {

namespace {

POINT Limited(int64_t x, int64_t y) {
  const auto limit = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, -gdi::kCoordLimit, gdi::kCoordLimit)); };
  return POINT{limit(x), limit(y)};
}

HRGN InsertRegion(gdi::SpanRegion region) {
  gdi::GdiObject o;
  o.kind = gdi::ObjectKind::Region;
  o.region = std::make_shared<const gdi::SpanRegion>(std::move(region));
  return HRGN{gdi::InsertObject(std::move(o))};
}

// Simple means that each row is exactly one span as wide as the box. The count is tested first, so
// a gap row is reported as complex before its missing span is read.
int Complexity(const gdi::SpanRegion& r) {
  if (r.empty()) return NULLREGION;
  for (size_t i = 0; i + 1 < r.rowStart.size(); ++i)
    if (r.rowStart[i + 1] - r.rowStart[i] != 2 || r.xs[r.rowStart[i]] != r.box.left ||
        r.xs[r.rowStart[i] + 1] != r.box.right)
      return COMPLEXREGION;
  return SIMPLEREGION;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  const POINT a = Limited(std::min(left, right), std::min(top, bottom));
  const POINT b = Limited(std::max(left, right), std::max(top, bottom));
  return InsertRegion(gdi::RegionFromRect(RECT{a.x, a.y, b.x, b.y}));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
  if (!points || !counts || polygons <= 0) return HRGN{};
  size_t total = 0;
  for (int i = 0; i < polygons; ++i) {
    // One polygon with fewer than two points fails the whole call, before any object is created.
    if (counts[i] < 2) return HRGN{};
    total += static_cast<size_t>(counts[i]);
  }
  std::vector<gdi::FixedPoint> fixed(total);
  for (size_t i = 0; i < total; ++i) {
    const POINT p = Limited(points[i].x, points[i].y);
    fixed[i] = gdi::FixedPoint{p.x * gdi::kFixOne, p.y * gdi::kFixOne};
  }
  const gdi::FillRule rule = fillMode == WINDING ? gdi::FillRule::Winding : gdi::FillRule::Alternate;
  return InsertRegion(gdi::RegionFromPolygons(fixed.data(), counts, polygons, rule));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  gdi::GdiObject* d = gdi::FindObject(dest, gdi::ObjectKind::Region);
  const gdi::GdiObject* ra = gdi::FindObject(a, gdi::ObjectKind::Region);
  // RGN_COPY never looks at b, so that handle may be null or invalid.
  const gdi::GdiObject* rb = mode == RGN_COPY ? ra : gdi::FindObject(b, gdi::ObjectKind::Region);
  if (!d || !ra || !rb || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->region = ra->region;
  } else {
    // Relies on the modes from RGN_AND up to RGN_COPY being consecutive and in the order of
    // RegionOp.
    const auto op = static_cast<gdi::RegionOp>(mode - RGN_AND);
    // The result is complete before the pointer is replaced, so dest may also be a or b. A DC that
    // shares the old region keeps it.
    d->region = std::make_shared<const gdi::SpanRegion>(gdi::CombineRegions(*ra->region, *rb->region, op));
  }
  return Complexity(*d->region);
}

int GetRgnBox(HRGN region, RECT* rect) {
  const gdi::GdiObject* o = gdi::FindObject(region, gdi::ObjectKind::Region);
  if (!o || !rect) return ERROR;
  *rect = o->region->empty() ? RECT{} : o->region->box;
  return Complexity(*o->region);
}

int SelectClipRgn(HDC handle, HRGN region) {
  gdi::DeviceContext* dc = gdi::FindDC(handle);
  if (!dc) return ERROR;
  // A null region removes the clip region instead of clipping everything away.
  if (!region) {
    dc->region.reset();
    return dc->surface ? SIMPLEREGION : NULLREGION;
  }
  const gdi::GdiObject* o = gdi::FindObject(region, gdi::ObjectKind::Region);
  if (!o) return ERROR;
  // Region coordinates count from the DC's origin, while the clip region is kept in surface
  // pixels. With a zero origin both agree and the region is shared without a copy.
  if (dc->origin.x == 0 && dc->origin.y == 0) {
    dc->region = o->region;
  } else {
    dc->region = std::make_shared<const gdi::SpanRegion>(o->region->moved(dc->origin.x, dc->origin.y));
  }
  // Moving changes no shape, so the unmoved region gives the same answer.
  return Complexity(*o->region);
}

}  // namespace plat
