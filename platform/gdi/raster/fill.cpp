// Scanline filling with exact rational edge stepping.
//
// Row y is sampled at its centre Y = 256 y + 128. An edge crossing that row at x gives
// the first pixel whose centre lies at or right of x: ceil((x − 128) / 256). Writing
// that quantity as q + r / den with 0 <= r < den and stepping q and r by whole numbers
// makes every span exact, whatever the slope.
#include "gdi/raster/fill.h"

#include <algorithm>
#include <vector>

namespace plat::gdi {

namespace {

struct Edge {
  int32_t yTop;    // first row
  int32_t yEnd;    // one past the last row
  int32_t dir;     // +1 downwards, -1 upwards
  int32_t x;       // pixel start in the current row
  int32_t q, stepQ;
  int64_t r, den, stepR;
  bool vertical() const { return stepQ == 0 && stepR == 0; }
};

void UpdateX(Edge& e) { e.x = e.q + (e.r != 0); }

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int32_t FirstRowAtOrBelow(int32_t fixedY) {
  return static_cast<int32_t>(FloorDiv(static_cast<int64_t>(fixedY) - kFixOne / 2 + kFixOne - 1, kFixOne));
}

void AddEdge(std::vector<Edge>& edges, FixedPoint a, FixedPoint b, const RECT& clip) {
  if (a.y == b.y) return;
  const int32_t dir = a.y < b.y ? 1 : -1;
  if (dir < 0) std::swap(a, b);
  const int32_t yTop = std::max(FirstRowAtOrBelow(a.y), clip.top);
  const int32_t yEnd = std::min(FirstRowAtOrBelow(b.y), clip.bottom);
  if (yTop >= yEnd) return;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t sampleY = static_cast<int64_t>(yTop) * kFixOne + kFixOne / 2;
  const int64_t n = (static_cast<int64_t>(a.x) - kFixOne / 2) * dy + (sampleY - a.y) * dx;
  Edge e;
  e.yTop = yTop;
  e.yEnd = yEnd;
  e.dir = dir;
  e.den = dy * kFixOne;
  const int64_t q = FloorDiv(n, e.den);
  e.q = static_cast<int32_t>(q);
  e.r = n - q * e.den;
  e.stepQ = static_cast<int32_t>(FloorDiv(dx, dy));
  e.stepR = (dx - e.stepQ * dy) * kFixOne;
  UpdateX(e);
  edges.push_back(e);
}

// Branch-free: the carry is as often 0 as 1 for arbitrary slopes.
void Advance(Edge& e) {
  e.r += e.stepR;
  const int64_t carry = e.r >= e.den;
  e.r -= e.den & -carry;
  e.q += e.stepQ + static_cast<int32_t>(carry);
  UpdateX(e);
}

void SortByX(std::vector<Edge>& active) {
  for (size_t i = 1; i < active.size(); ++i) {
    if (active[i - 1].x <= active[i].x) continue;
    const Edge e = active[i];
    size_t j = i;
    for (; j > 0 && active[j - 1].x > e.x; --j) active[j] = active[j - 1];
    active[j] = e;
  }
}

// The rows from y on for which the spans stay the same: all edges vertical and none
// starting or ending.
int32_t SteadyRows(const std::vector<Edge>& active, const std::vector<Edge>& edges, size_t next, int32_t y) {
  int32_t stop = next < edges.size() ? edges[next].yTop : INT32_MAX;
  for (const Edge& e : active) {
    if (!e.vertical()) return 1;
    stop = std::min(stop, e.yEnd);
  }
  return stop - y;
}

void AddSpan(std::vector<int32_t>& spans, const RECT& clip, int32_t x0, int32_t x1) {
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right);
  if (x0 >= x1) return;
  if (!spans.empty() && spans.back() == x0) {  // touching spans become one
    spans.back() = x1;
    return;
  }
  spans.push_back(x0);
  spans.push_back(x1);
}

void EmitRows(const std::vector<Edge>& active, FillRule rule, const RECT& clip, int32_t y, int32_t rows,
              std::vector<int32_t>& spans, SpanSink sink) {
  spans.clear();
  if (rule == FillRule::Alternate) {
    for (size_t i = 0; i + 1 < active.size(); i += 2) AddSpan(spans, clip, active[i].x, active[i + 1].x);
  } else {
    int32_t winding = 0, start = 0;
    for (const Edge& e : active) {
      const int32_t before = winding;
      winding += e.dir;
      if (before == 0) start = e.x;
      else if (winding == 0) AddSpan(spans, clip, start, e.x);
    }
  }
  if (!spans.empty()) sink.emit(sink.context, y, rows, spans.data(), static_cast<int32_t>(spans.size() / 2));
}

}  // namespace

void FillPolygons(const FixedPoint* points, const int* counts, int polygons, FillRule rule, const RECT& clip,
                  SpanSink sink) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  // Kept between calls to save allocations; the layer runs on one thread.
  static std::vector<Edge> edges, active;
  static std::vector<int32_t> spans;
  edges.clear();
  active.clear();
  for (int p = 0; p < polygons; ++p) {
    const int n = counts[p];
    for (int i = 0; i < n; ++i) AddEdge(edges, points[i], points[i + 1 < n ? i + 1 : 0], clip);
    points += n;
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });

  size_t next = 0;
  int32_t y = edges[0].yTop;
  while (next < edges.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, edges[next].yTop);
    while (next < edges.size() && edges[next].yTop == y) active.push_back(edges[next++]);
    SortByX(active);
    const int32_t rows = SteadyRows(active, edges, next, y);
    EmitRows(active, rule, clip, y, rows, spans, sink);
    y += rows;
    size_t kept = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      if (active[i].yEnd <= y) continue;
      if (kept != i) active[kept] = active[i];
      Advance(active[kept++]);
    }
    active.resize(kept);
  }
}

}  // namespace plat::gdi
