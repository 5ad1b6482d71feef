// Scanline filling with exact rational edge stepping.
//
// Row y is sampled at its centre Y = 256 y + 128. An edge crossing that row at x gives
// the first pixel whose centre lies at or right of x: ceil((x − 128) / 256). Writing
// that quantity as q + r / den with 0 <= r < den and stepping q and r by whole numbers
// makes every span exact, whatever the slope. Shapes less than 16,384 pixels tall step
// in 32-bit arithmetic, taller ones in 64-bit.
#include "gdi/raster/fill.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace plat::gdi {

namespace {

template <class R>
struct Edge {
  int32_t yTop;    // first row
  int32_t yEnd;    // one past the last row
  int32_t dir;     // +1 downwards, -1 upwards
  int32_t x;       // pixel start in the current row
  int32_t q, stepQ;
  R r, den, stepR;

  bool vertical() const { return stepQ == 0 && stepR == 0; }
  void updateX() { x = q + (r != 0); }
  // Branch-free: the carry is as often 0 as 1 for arbitrary slopes.
  void advance() {
    r += stepR;
    const R carry = r >= den;
    r -= den & -carry;
    q += stepQ + static_cast<int32_t>(carry);
    updateX();
  }
};

// Rows of 256 fixed units times this keep r + stepR below 2^31.
constexpr int64_t kNarrowHeightLimit = int64_t{1} << 22;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int32_t FirstRowAtOrBelow(int32_t fixedY) {
  return static_cast<int32_t>(FloorDiv(static_cast<int64_t>(fixedY) - kFixOne / 2 + kFixOne - 1, kFixOne));
}

template <class R>
void AddEdge(std::vector<Edge<R>>& edges, FixedPoint a, FixedPoint b, const RECT& clip) {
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
  const int64_t den = dy * kFixOne;
  // An edge on one row never steps.
  const int64_t q = FloorDiv(n, den), stepQ = yEnd - yTop > 1 ? FloorDiv(dx, dy) : 0;
  Edge<R> e;
  e.yTop = yTop;
  e.yEnd = yEnd;
  e.dir = dir;
  e.q = static_cast<int32_t>(q);
  e.stepQ = static_cast<int32_t>(stepQ);
  e.r = static_cast<R>(n - q * den);
  e.den = static_cast<R>(den);
  e.stepR = yEnd - yTop > 1 ? static_cast<R>((dx - stepQ * dy) * kFixOne) : 0;
  e.updateX();
  edges.push_back(e);
}

template <class R>
void SortByX(std::vector<Edge<R>>& active) {
  for (size_t i = 1; i < active.size(); ++i) {
    if (active[i - 1].x <= active[i].x) continue;
    const Edge<R> e = active[i];
    size_t j = i;
    for (; j > 0 && active[j - 1].x > e.x; --j) active[j] = active[j - 1];
    active[j] = e;
  }
}

// Orders the edges by their first row. Mostly a counting sort over the rows they start
// on (a shape's few dozen rows), through `sorted`; edges starting on one row may come in
// any order, as the scan sorts them by x.
template <class R>
void SortByTop(std::vector<Edge<R>>& edges, std::vector<Edge<R>>& sorted, std::vector<uint32_t>& starts) {
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (const Edge<R>& e : edges) {
    top = std::min(top, e.yTop);
    bottom = std::max(bottom, e.yTop);
  }
  const auto rows = static_cast<size_t>(static_cast<int64_t>(bottom) - top + 1);
  if (rows > 4 * edges.size() + 4096) {
    std::sort(edges.begin(), edges.end(), [](const Edge<R>& a, const Edge<R>& b) { return a.yTop < b.yTop; });
    return;
  }
  starts.assign(rows + 1, 0);
  for (const Edge<R>& e : edges) ++starts[static_cast<size_t>(e.yTop - top) + 1];
  for (size_t i = 1; i <= rows; ++i) starts[i] += starts[i - 1];
  sorted.resize(edges.size());
  for (const Edge<R>& e : edges) sorted[starts[static_cast<size_t>(e.yTop - top)]++] = e;
  edges.swap(sorted);
}

// The rows from y on for which the spans stay the same: all edges vertical and none
// starting or ending.
template <class R>
int32_t SteadyRows(const std::vector<Edge<R>>& active, const std::vector<Edge<R>>& edges, size_t next, int32_t y) {
  int32_t stop = next < edges.size() ? edges[next].yTop : INT32_MAX;
  for (const Edge<R>& e : active) {
    if (!e.vertical()) return 1;
    stop = std::min(stop, e.yEnd);
  }
  return stop - y;
}

// Collects the clipped spans of one row; touching spans become one.
class RowSpans {
 public:
  RowSpans(std::vector<int32_t>& storage, size_t edges, const RECT& clip) : clip_(clip) {
    if (storage.size() < edges) storage.resize(edges);
    xs_ = storage.data();
  }
  void add(int32_t x0, int32_t x1) {
    x0 = std::max(x0, clip_.left);
    x1 = std::min(x1, clip_.right);
    if (x0 >= x1) return;
    if (n_ > 0 && xs_[n_ - 1] == x0) {
      xs_[n_ - 1] = x1;
      return;
    }
    xs_[n_++] = x0;
    xs_[n_++] = x1;
  }
  void emit(SpanSink sink, int32_t y, int32_t rows) const {
    if (n_ > 0) sink.emit(sink.context, y, rows, xs_, static_cast<int32_t>(n_ / 2));
  }

 private:
  const RECT& clip_;
  int32_t* xs_;
  size_t n_ = 0;
};

template <class R>
void EmitRows(const std::vector<Edge<R>>& active, FillRule rule, const RECT& clip, int32_t y, int32_t rows,
              std::vector<int32_t>& storage, SpanSink sink) {
  RowSpans spans(storage, active.size(), clip);
  if (rule == FillRule::Alternate) {
    for (size_t i = 0; i + 1 < active.size(); i += 2) spans.add(active[i].x, active[i + 1].x);
  } else {
    int32_t winding = 0, start = 0;
    for (const Edge<R>& e : active) {
      const int32_t before = winding;
      winding += e.dir;
      if (before == 0) start = e.x;
      else if (winding == 0) spans.add(start, e.x);
    }
  }
  spans.emit(sink, y, rows);
}

template <class R>
void Scan(const FixedPoint* points, const int* counts, int polygons, FillRule rule, const RECT& clip,
          SpanSink sink) {
  // Kept between calls to save allocations; the layer runs on one thread.
  static std::vector<Edge<R>> edges, sorted, active;
  static std::vector<int32_t> spans;
  static std::vector<uint32_t> starts;
  edges.clear();
  active.clear();
  for (int p = 0; p < polygons; ++p) {
    const int n = counts[p];
    for (int i = 0; i < n; ++i) AddEdge(edges, points[i], points[i + 1 < n ? i + 1 : 0], clip);
    points += n;
  }
  if (edges.empty()) return;
  SortByTop(edges, sorted, starts);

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
      active[kept++].advance();
    }
    active.resize(kept);
  }
}

// An edge's pixel start x = ceil(n / den) kept as x and t = x den - n in [0, den), so
// that a row's step is one subtraction, a sign and two additions.
template <class R>
struct Crossing {
  int32_t x, stepX, yEnd;
  R t, stepT, den;

  explicit Crossing(const Edge<R>& e)
      : x(e.x), stepX(e.stepQ), yEnd(e.yEnd), t(e.r != 0 ? e.den - e.r : 0), stepT(e.stepR), den(e.den) {}
  Crossing() : x(0), stepX(0), yEnd(INT32_MIN), t(0), stepT(0), den(1) {}
  void advance() {
    t -= stepT;
    const R below = t >> (sizeof(R) * 8 - 1);  // -1 when t went below 0
    x += stepX - static_cast<int32_t>(below);
    t += den & below;
  }
};

// One polygon of a union being scanned: the edges crossing the current row, one running
// down and one up, and its edges [next, end) not yet reached, in order of first row.
template <class R>
struct Piece {
  Crossing<R> down, up;
  bool crossing = false;
  int32_t yTop = 0;
  int32_t until = 0;  // the next row where an edge ends or starts
  size_t next = 0, end = 0;
};

// Takes for row y the piece's edges that go on and those starting there. False when two
// run down or two up; a closed polygon crosses a row as often downwards as upwards.
template <class R>
bool Regroup(Piece<R>& piece, const std::vector<Edge<R>>& edges, int32_t y) {
  bool down = piece.crossing && piece.down.yEnd > y, up = piece.crossing && piece.up.yEnd > y;
  for (; piece.next < piece.end && edges[piece.next].yTop == y; ++piece.next) {
    const Edge<R>& e = edges[piece.next];
    bool& taken = e.dir > 0 ? down : up;
    if (taken) return false;
    taken = true;
    (e.dir > 0 ? piece.down : piece.up) = Crossing<R>(e);
  }
  piece.crossing = down;
  piece.until = piece.next < piece.end ? edges[piece.next].yTop : INT32_MAX;
  if (down) piece.until = std::min({piece.until, piece.down.yEnd, piece.up.yEnd});
  return true;
}

// A piece crossing the current row and its span there ([x0, x1), empty when x0 == x1).
struct ActiveSpan {
  int32_t x0, x1;
  uint32_t piece;
};

// Orders the spans by their start; the order changes little from row to row.
void SortByStart(std::vector<ActiveSpan>& spans) {
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i - 1].x0 <= spans[i].x0) continue;
    const ActiveSpan s = spans[i];
    size_t j = i;
    for (; j > 0 && spans[j - 1].x0 > s.x0; --j) spans[j] = spans[j - 1];
    spans[j] = s;
  }
}

// Emits the union of the spans, in order of start, as row y's spans.
void EmitUnion(const std::vector<ActiveSpan>& spans, int32_t y, const RECT& clip, std::vector<int32_t>& storage,
               SpanSink sink) {
  RowSpans row(storage, 2 * spans.size(), clip);
  bool open = false;
  int32_t x0 = 0, x1 = 0;
  for (const ActiveSpan& s : spans) {
    if (s.x0 >= s.x1) continue;
    if (open && s.x0 <= x1) {
      x1 = std::max(x1, s.x1);
      continue;
    }
    if (open) row.add(x0, x1);
    x0 = s.x0;
    x1 = s.x1;
    open = true;
  }
  if (open) row.add(x0, x1);
  row.emit(sink, y, 1);
}

// Emits the union of the polygons' spans row by row while on each row every polygon is
// one span from an edge running down to one running up; then a pixel's winding number
// counts the polygons holding it, so that the union is what the winding rule fills.
// Gives the first row not emitted: the clip's bottom when all are.
template <class R>
int32_t ScanUnion(const FixedPoint* points, const int* counts, int polygons, const RECT& clip, SpanSink sink) {
  // Kept between calls to save allocations; the layer runs on one thread.
  static std::vector<Edge<R>> edges;
  static std::vector<Piece<R>> pieces;
  static std::vector<uint32_t> order;
  static std::vector<ActiveSpan> active;
  static std::vector<int32_t> xs;
  edges.clear();
  pieces.clear();
  active.clear();
  for (int p = 0; p < polygons; ++p) {
    const int n = counts[p];
    const size_t first = edges.size();
    for (int i = 0; i < n; ++i) AddEdge(edges, points[i], points[i + 1 < n ? i + 1 : 0], clip);
    points += n;
    if (edges.size() == first) continue;
    const auto begin = edges.begin() + static_cast<std::ptrdiff_t>(first);
    std::sort(begin, edges.end(), [](const Edge<R>& a, const Edge<R>& b) { return a.yTop < b.yTop; });
    Piece<R> piece;
    piece.yTop = piece.until = begin->yTop;
    piece.next = first;
    piece.end = edges.size();
    pieces.push_back(piece);
  }
  if (pieces.empty()) return clip.bottom;
  order.resize(pieces.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](uint32_t a, uint32_t b) { return pieces[a].yTop < pieces[b].yTop; });

  size_t next = 0;
  int32_t y = pieces[order[0]].yTop;
  while (next < order.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, pieces[order[next]].yTop);
    for (; next < order.size() && pieces[order[next]].yTop == y; ++next) active.push_back({0, 0, order[next]});
    size_t kept = 0;
    for (ActiveSpan s : active) {
      Piece<R>& piece = pieces[s.piece];
      if (y == piece.until && !Regroup(piece, edges, y)) return y;
      if (piece.crossing) {
        s.x0 = piece.down.x;
        s.x1 = piece.up.x;
        if (s.x0 > s.x1) return y;
        piece.down.advance();
        piece.up.advance();
      } else if (piece.next == piece.end) {
        continue;
      } else {
        s.x1 = s.x0;
      }
      active[kept++] = s;
    }
    active.resize(kept);
    SortByStart(active);
    EmitUnion(active, y, clip, xs, sink);
    ++y;
  }
  return clip.bottom;
}

bool FitsNarrowSteps(const FixedPoint* points, const int* counts, int polygons) {
  for (int p = 0; p < polygons; ++p) {
    const int n = counts[p];
    for (int i = 0; i < n; ++i) {
      const int64_t dy = static_cast<int64_t>(points[i + 1 < n ? i + 1 : 0].y) - points[i].y;
      if (std::abs(dy) >= kNarrowHeightLimit) return false;
    }
    points += n;
  }
  return true;
}

}  // namespace

void FillPolygons(const FixedPoint* points, const int* counts, int polygons, FillRule rule, const RECT& clip,
                  SpanSink sink) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  if (FitsNarrowSteps(points, counts, polygons))
    Scan<int32_t>(points, counts, polygons, rule, clip, sink);
  else
    Scan<int64_t>(points, counts, polygons, rule, clip, sink);
}

void FillUnionOfConvex(const FixedPoint* points, const int* counts, int polygons, const RECT& clip, SpanSink sink) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  const int32_t done = FitsNarrowSteps(points, counts, polygons)
                           ? ScanUnion<int32_t>(points, counts, polygons, clip, sink)
                           : ScanUnion<int64_t>(points, counts, polygons, clip, sink);
  if (done >= clip.bottom) return;
  // The rows from the first where the union is not the winding rule's fill.
  RECT rest = clip;
  rest.top = done;
  FillPolygons(points, counts, polygons, FillRule::Winding, rest, sink);
}

}  // namespace plat::gdi
