// The store of path elements shared by every level of a context's graphics-state
// stack (the path store and the clip store).
//
// The byte budget is that of the stored element format: a kind byte followed by the
// element's points, each point two 6-byte reals, so that a moveto or lineto costs 13
// bytes, a curveto 37 and a closepath (or a clip marker) 1. In memory the kind bytes
// sit at their offsets in `bytes`, and the real that the format keeps at byte offset b
// is held as a double in reals[b / 6]: the reals of the format never share a slot, so
// the store keeps the budget exactly and loses no precision.
//
// A level owns the run start..end: its header byte at start, then its elements back to
// back; the path is empty when end = start.
#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace vx {

enum ElementKind : uint8_t {
  kMoveTo = 0,
  kLineTo = 1,
  kCurveTo = 2,
  kClosePath = 3,
  kNoElement = 6,  // header byte; LastElement of a path without a current point
};

constexpr int kStoreBytes = 32768;
// The last byte index an element may use.
constexpr int kStoreLast = kStoreBytes - 1;
constexpr int kRealBytes = 6;

constexpr int PointCount(uint8_t kind) { return kind == kCurveTo ? 3 : (kind == kMoveTo || kind == kLineTo) ? 1 : 0; }
constexpr int16_t ElementCost(uint8_t kind) { return static_cast<int16_t>(1 + 2 * kRealBytes * PointCount(kind)); }

// A moveto, lineto or curveto of cost bytes fits after end when end + cost < 32767.
constexpr bool PointElementFits(int end, int cost) { return end + cost < kStoreLast; }
// A closepath (or any one-byte element) fits when end + 1 <= 32767.
constexpr bool ByteElementFits(int end) { return end + 1 <= kStoreLast; }

struct PathElement {
  uint8_t kind = kNoElement;
  Point points[3];
};

struct ElementStore {
  uint8_t bytes[kStoreBytes];
  double reals[kStoreBytes / kRealBytes + 1];

  PathElement read(int at) const {
    PathElement e;
    e.kind = bytes[at];
    for (int i = 0; i < PointCount(e.kind); ++i) e.points[i] = {real(at, 2 * i), real(at, 2 * i + 1)};
    return e;
  }

  // Writes e after end and returns the new end; the caller has checked that it fits.
  int16_t append(int16_t end, const PathElement& e) {
    const int at = end + 1;
    bytes[at] = e.kind;
    for (int i = 0; i < PointCount(e.kind); ++i) {
      setReal(at, 2 * i, e.points[i].x);
      setReal(at, 2 * i + 1, e.points[i].y);
    }
    return static_cast<int16_t>(end + ElementCost(e.kind));
  }

  // Visits the elements of the run start..end in order; an element that would reach
  // past end ends the walk.
  template <class Visit>
  void forEach(int16_t start, int16_t end, Visit&& visit) const {
    int at = start + 1;
    while (at <= end) {
      const int cost = ElementCost(bytes[at]);
      if (at + cost - 1 > end) return;
      visit(read(at));
      at += cost;
    }
  }

 private:
  double real(int at, int index) const { return reals[(at + 1 + kRealBytes * index) / kRealBytes]; }
  void setReal(int at, int index, double v) { reals[(at + 1 + kRealBytes * index) / kRealBytes] = v; }
};

// Copies the run start..end of from to begin at at in to and returns its new end; from
// and to may be one store when at lies after end.
inline int16_t CopyRun(const ElementStore& from, int16_t start, int16_t end, ElementStore& to, int16_t at) {
  to.bytes[at] = from.bytes[start];
  int16_t copyEnd = at;
  from.forEach(start, end, [&](const PathElement& e) { copyEnd = to.append(copyEnd, e); });
  return copyEnd;
}

}  // namespace vx
