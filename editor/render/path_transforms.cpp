/*
 * Moves the points of a path in place. The five whole-path operations each hand a point formula to
 * MapPoints, which applies it to the points the scope selects. ApplyBoxFrame instead lays out four
 * corners anew from the unit square through one matrix, then stores the frame that produced them.
 */
#include "render/path_transforms.h"

#include <cmath>

#include "vxcore.h"

namespace editor {

namespace {

constexpr double kPi = 3.14159265358979;

double Radians(double degrees) { return degrees * kPi / 180; }

template <typename Map>
void MapPoints(PathBlock& path, PathScope scope, Map map) {
  ForEachPoint(path, scope, [&](Point& p) { p = map(p); });
}

// m := n × m: n acts first, in the space m has built so far.
void Prepend(Matrix& m, const Matrix& n) { VX_CONCATMATRIX(&n, &m, &m); }

}  // namespace

void TranslatePath(PathBlock& path, double dx, double dy, PathScope scope) {
  MapPoints(path, scope, [&](Point p) { return Point{p.x + dx, p.y + dy}; });
}

void ScalePath(PathBlock& path, double sx, double sy, PathScope scope) {
  MapPoints(path, scope, [&](Point p) { return Point{p.x * sx, p.y * sy}; });
}

void RotatePath(PathBlock& path, double angle, PathScope scope) {
  const double c = std::cos(Radians(angle)), s = std::sin(Radians(angle));
  // The point arrives by value, so the new y is still computed from the old x; 90 degrees takes
  // (1, 0) to (0, 1).
  MapPoints(path, scope, [&](Point p) { return Point{p.x * c - p.y * s, p.x * s + p.y * c}; });
}

void SkewPathX(PathBlock& path, double angle, PathScope scope) {
  const double t = std::sin(Radians(angle)) / std::cos(Radians(angle));
  MapPoints(path, scope, [&](Point p) { return Point{p.x + p.y * t, p.y}; });
}

void SkewPathY(PathBlock& path, double angle, PathScope scope) {
  const double t = std::sin(Radians(angle)) / std::cos(Radians(angle));
  MapPoints(path, scope, [&](Point p) { return Point{p.x, p.y + p.x * t}; });
}

void ApplyBoxFrame(int16_t ctx, PathBlock& path, double x, double y, double sx, double sy, double skewX,
                   double skewY, double rotation) {
  if (!path.hasFrame()) return;
  BoxFrame& frame = path.frame;
  // The factors act on the size the frame has now, so they accumulate: sx 2 applied twice takes a
  // width of 10 to 20, then 40.
  const double width = frame.width * sx, height = frame.height * sy;
  Matrix m, step;
  VX_IDENTMATRIX(&m);
  // As every step is prepended, a corner is scaled first, then skewed in y, skewed in x, rotated
  // and finally moved to (x, y).
  VX_TRANSLATE(ctx, x, y, &step), Prepend(m, step);
  VX_ROTATE(ctx, rotation, &step), Prepend(m, step);
  VX_SKEWX(ctx, skewX, &step), Prepend(m, step);
  VX_SKEWY(ctx, skewY, &step), Prepend(m, step);
  VX_SCALE(ctx, width, height, &step), Prepend(m, step);
  const Point unit[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // the corners A, B, C, D
  for (int i = 0; i < 4; ++i) {
    Point& corner = path.segment(i + 1).p1;
    VX_TRANSFORM(ctx, unit[i].x, unit[i].y, &corner.x, &corner.y, &m);
  }
  frame.origin = {x, y};
  frame.width = width, frame.height = height;
  frame.skewX = skewX, frame.skewY = skewY;
  frame.rotation = rotation;
}

}  // namespace editor
