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
  int64_t q, r, den, stepQ, stepR;
};

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int32_t FirstRowAtOrBelow(int32_t fixedY) {
  return static_cast<int32_t>(FloorDiv(static_cast<int64_t>(fixedY) - kFixOne / 2 + kFixOne - 1, kFixOne));
}

struct Scratch {
  std::vector<Edge> edges;
  std::vector<uint32_t> active;
};

Scratch& TheScratch() {
  static thread_local Scratch scratch;
  return scratch;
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
  e.q = FloorDiv(n, e.den);
  e.r = n - e.q * e.den;
  e.stepQ = FloorDiv(dx, dy);
  e.stepR = (dx - e.stepQ * dy) * kFixOne;
  e.x = 0;
  edges.push_back(e);
}

void Advance(Edge& e) {
  e.q += e.stepQ;
  e.r += e.stepR;
  if (e.r >= e.den) {
    e.r -= e.den;
    ++e.q;
  }
}

void SortByX(std::vector<uint32_t>& active, const std::vector<Edge>& edges) {
  for (size_t i = 1; i < active.size(); ++i) {
    const uint32_t k = active[i];
    const int32_t x = edges[k].x;
    size_t j = i;
    for (; j > 0 && edges[active[j - 1]].x > x; --j) active[j] = active[j - 1];
    active[j] = k;
  }
}

void Emit(SpanSink sink, const RECT& clip, int32_t y, int32_t x0, int32_t x1) {
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right);
  if (x0 < x1) sink.emit(sink.context, y, x0, x1);
}

void EmitRow(const std::vector<uint32_t>& active, const std::vector<Edge>& edges, FillRule rule,
             const RECT& clip, int32_t y, SpanSink sink) {
  if (rule == FillRule::Alternate) {
    for (size_t i = 0; i + 1 < active.size(); i += 2)
      Emit(sink, clip, y, edges[active[i]].x, edges[active[i + 1]].x);
    return;
  }
  int32_t winding = 0, start = 0;
  for (const uint32_t k : active) {
    const int32_t before = winding;
    winding += edges[k].dir;
    if (before == 0) start = edges[k].x;
    else if (winding == 0) Emit(sink, clip, y, start, edges[k].x);
  }
}

}  // namespace

void FillPolygons(const FixedPoint* points, const int* counts, int polygons, FillRule rule, const RECT& clip,
                  SpanSink sink) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  Scratch& scratch = TheScratch();
  std::vector<Edge>& edges = scratch.edges;
  std::vector<uint32_t>& active = scratch.active;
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
    while (next < edges.size() && edges[next].yTop == y) active.push_back(static_cast<uint32_t>(next++));
    for (const uint32_t k : active) edges[k].x = static_cast<int32_t>(edges[k].q + (edges[k].r != 0));
    SortByX(active, edges);
    EmitRow(active, edges, rule, clip, y, sink);
    ++y;
    size_t kept = 0;
    for (const uint32_t k : active) {
      if (edges[k].yEnd <= y) continue;
      Advance(edges[k]);
      active[kept++] = k;
    }
    active.resize(kept);
  }
}

}  // namespace plat::gdi
