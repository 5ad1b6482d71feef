// The current path: the Path of a level, the appends in user space that the path
// operators, arcs and text share, and the walk over the path in user space.
#pragma once

#include <algorithm>
#include <limits>

#include "core/context.h"
#include "core/flatten.h"

namespace vx {

// Where a level's path ends: its end in the path store, the kind of its last element,
// its subpath start and current point (device space).
struct PathMark {
  int16_t end = 0;
  uint8_t lastKind = kNoElement;
  Point subpathStart, currentPoint;

  bool operator==(const PathMark&) const = default;
};

// The box of a set of points; empty (left > right) until a point is added.
struct Bounds {
  double left = std::numeric_limits<double>::infinity();
  double bottom = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();

  void add(Point p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  void addPoints(const PathElement& e) {
    for (int i = 0; i < PointCount(e.kind); ++i) add(e.points[i]);
  }
};

// A level's path: the run PathStart..PathEnd of the path store with its current point,
// subpath start and last kind, which the level holds. Everything that changes them goes
// through a Path (core/path.cpp).
class Path {
 public:
  Path(ElementStore& store, GState& g) : store_(store), g_(g) {}
  // The current level's path; the elements the store refuses are counted in the
  // context's RefusedElements.
  explicit Path(EngineContext& c) : store_(c.PathStore), g_(c.current()), refused_(&c.RefusedElements) {}

  // Appends an element in device space: false when it does not fit the store or (lineto,
  // curveto) there is no current point. A moveto straight after a moveto replaces it;
  // a closepath is left out after a closepath or without a current point.
  bool append(const PathElement& e);
  // False when the closepath does not fit the store.
  bool close();
  void clear();
  // Removes a trailing moveto; true when what is left is long enough to paint (a moveto
  // and one segment at least).
  bool dropTrailingMoveTo();
  // A contour of nothing but a moveto and a closepath, the moveto at start, keeps only
  // the moveto.
  void dropEmptyContour(int16_t start);

  PathMark mark() const { return {g_.PathEnd, g_.LastElement, g_.SubpathStart, g_.CurrentPoint}; }
  // Back to a mark made on this path (its start unchanged since).
  void rewind(const PathMark& mark);
  // The run 0..end of from in place of the path, ending as ends says (its end aside);
  // the caller checked that the run fits.
  void replace(const ElementStore& from, int16_t end, const PathMark& ends);
  // Makes next's path a copy of this one, right after it in the store.
  void copyAfter(GState& next) const;

  bool empty() const { return g_.PathEnd == g_.PathStart; }
  // The bytes its elements take in the store.
  int size() const { return g_.PathEnd - g_.PathStart; }
  uint8_t lastKind() const { return g_.LastElement; }
  bool hasCurrentPoint() const { return g_.hasCurrentPoint(); }
  // Device space.
  Point currentPoint() const { return g_.CurrentPoint; }
  // Moves the current point without adding an element; the path has one.
  void moveCurrentPoint(Point device) { g_.CurrentPoint = device; }
  // Visits the elements in order, points in device space.
  template <class Visit>
  void forEach(Visit&& visit) const {
    store_.forEach(g_.PathStart, g_.PathEnd, visit);
  }
  // Visits the elements with their points in user space (through the inverse CTM, or
  // the CTM itself when it cannot be inverted); nothing without a current point.
  template <class Visit>
  void forEachInUserSpace(Visit&& visit) const {
    if (!hasCurrentPoint()) return;
    const VxMat3 inverse = InverseOrSelf(g_.CTM.M);
    forEach([&](PathElement e) {
      for (int i = 0; i < PointCount(e.kind); ++i) e.points[i] = Transform(inverse, e.points[i]);
      visit(e);
    });
  }
  // Visits the elements as ForEachFlattenedElement does at the level's flatness and
  // increment, points in device space.
  template <class Visit>
  void forEachFlattened(Visit&& visit) const {
    ForEachFlattenedElement(store_, g_.PathStart, g_.PathEnd, g_.Flatness, g_.Increment, visit);
  }
  // Every curveto replaced by the linetos of its subdivision, built in work first;
  // false, the path unchanged, when the flattened path would not fit the store.
  bool flatten(ElementStore& work);
  // The box of every point of the elements, in device space and in user space.
  Bounds bounds() const;
  Bounds userBounds() const;

 private:
  void add(const PathElement& e);
  bool refuse();

  ElementStore& store_;
  GState& g_;
  uint32_t* refused_ = nullptr;
};

// Each appends one element at user point(s) through the CTM, as Path::append does.
bool AppendMoveTo(EngineContext& c, Point user);
bool AppendLineTo(EngineContext& c, Point user);
bool AppendCurveTo(EngineContext& c, Point user1, Point user2, Point user3);

// The current point taken back to user space; the level has one.
Point CurrentUserPoint(const GState& g);
// Moves the current point of the current path to a user point through the CTM.
void MoveCurrentUserPoint(EngineContext& c, Point user);

}  // namespace vx
