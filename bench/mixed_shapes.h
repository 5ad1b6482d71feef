// The shapes of the generated mixed documents, placed at (x, y): a line, a curve, a
// Square with its frame, a circle of four curves and a closed path of twelve corners;
// and the objects of the generated mixed document.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/records.h"

namespace bench {

enum class MixedShape { kLine, kCurve, kSquare, kCircle, kPolygon };

inline void AppendSegment(editor::PathBlock& path, const editor::PathSegment& s) { path.segment(++path.count) = s; }

inline void MakeMixedShape(editor::PathBlock& path, MixedShape shape, double x, double y) {
  using namespace editor;
  path.kind = kPlainPath;
  const auto add = [&](uint16_t kind, Point p1, Point p2 = {}, Point p3 = {}) {
    AppendSegment(path, MakeSegment(kind, p1, p2, p3));
  };
  switch (shape) {
    case MixedShape::kLine:
      add(kMoveTo, {x, y});
      add(kLineTo, {x + 40, y + 25});
      break;
    case MixedShape::kCurve:
      add(kMoveTo, {x, y});
      add(kCurveTo, {x + 10, y + 30}, {x + 30, y + 30}, {x + 40, y});
      break;
    case MixedShape::kSquare:
      path.kind = kSquarePath;
      add(kMoveTo, {x, y});
      add(kLineTo, {x, y + 20});
      add(kLineTo, {x + 30, y + 20});
      add(kLineTo, {x + 30, y});
      add(kClosePath, {});
      path.frame = {{x, y}, 30, 20};
      break;
    case MixedShape::kCircle: {
      const double k = 0.5523 * 15;
      add(kMoveTo, {x + 15, y});
      add(kCurveTo, {x + 15, y + k}, {x + k, y + 15}, {x, y + 15});
      add(kCurveTo, {x - k, y + 15}, {x - 15, y + k}, {x - 15, y});
      add(kCurveTo, {x - 15, y - k}, {x - k, y - 15}, {x, y - 15});
      add(kCurveTo, {x + k, y - 15}, {x + 15, y - k}, {x + 15, y});
      add(kClosePath, {});
      break;
    }
    case MixedShape::kPolygon:
      for (int i = 0; i < 12; ++i) add(i == 0 ? kMoveTo : kLineTo, {x + 20 * std::cos(i * 0.5), y + 20 * std::sin(i * 0.5)});
      add(kClosePath, {});
      break;
  }
}

// Object k of the mixed document: lines, curves, Squares, circles, filled closed
// paths and headlines, spread over the page below and left of (700, 650); the first
// is a line alone at (750, 700), which the hit test finds.
inline editor::ObjectRecord MixedObject(int64_t k) {
  using namespace editor;
  ObjectRecord object;
  object.strokeType = 1;
  object.stroke[36] = 0x81;  // width 1.0
  const double x = static_cast<double>(k % 50) * 12, y = static_cast<double>(k / 50 % 50) * 12;
  PathBlock& path = object.path;
  path.kind = kPlainPath;
  if (k == 0) {
    AppendSegment(path, MakeSegment(kMoveTo, {750, 700}));
    AppendSegment(path, MakeSegment(kLineTo, {770, 720}));
    return object;
  }
  if (k % 6 < 5) {
    const auto shape = static_cast<MixedShape>(k % 6);
    MakeMixedShape(path, shape, x, y);
    if (shape == MixedShape::kSquare) object.fillType = 1;
    if (shape == MixedShape::kPolygon) object.fillType = 2;
    return object;
  }
  AppendSegment(path, MakeSegment(kMoveTo, {x, y}));
  AppendSegment(path, MakeSegment(kCurveTo, {x + 30, y + 40}, {x + 70, y - 40}, {x + 100, y}));
  object.effectType = 1;
  object.effect[290] = 8;
  std::copy_n("Headline", 8, object.effect.begin() + 291);
  return object;
}

}  // namespace bench
