/*
 * Turns text into a path and a path back into text, so that tests can state and compare paths as
 * strings. ParsePath reads one stream word by word, each letter taking its own numbers after it.
 * Describe walks the segments in order and joins its words with single spaces.
 */
#include "path_text.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace editor::testing {

PathBlock ParsePath(const std::string& text) {
  PathBlock path;
  path.kind = kPlainPath;
  std::istringstream in(text);
  std::string word;
  const auto point = [&] {
    Point p;
    in >> p.x >> p.y;
    return p;
  };
  while (in >> word) {
    PathSegment s;
    if (word == "square") {
      path.kind = kSquarePath;
      continue;
    }
    if (word == "M") s = MakeSegment(kMoveTo, point());
    if (word == "L") s = MakeSegment(kLineTo, point());
    if (word == "C") {
      // Separate declarators read the points from left to right; as call arguments their order
      // would be unspecified and the control points could swap.
      const Point p1 = point(), p2 = point(), p3 = point();
      s = MakeSegment(kCurveTo, p1, p2, p3);
    }
    if (word == "Z") s = MakeSegment(kClosePath);
    path.segment(++path.count) = s;
  }
  return path;
}

std::string Describe(const PathBlock& path) {
  std::string text;
  const auto add = [&](const char* word) { text += text.empty() ? word : std::string(" ") + word; };
  const auto number = [&](double v) {
    char buffer[32];
    // Anything smaller than 1e-9 prints as 0, which also keeps "-0" out of the text.
    std::snprintf(buffer, sizeof buffer, "%.6g", std::fabs(v) < 1e-9 ? 0.0 : v);
    add(buffer);
  };
  const auto point = [&](Point p) { number(p.x), number(p.y); };
  if (path.kind == kSquarePath) {
    add("square flip");
    number(path.frame.flipX), number(path.frame.flipY);
  }
  for (int k = 1; k <= path.count; ++k) {
    const PathSegment& s = path.segment(k);
    switch (s.kind) {
      case kMoveTo: add("M"), point(s.p1); break;
      case kLineTo: add("L"), point(s.p1); break;
      case kCurveTo: add("C"), point(s.p1), point(s.p2), point(s.p3); break;
      default: add("Z"); break;
    }
  }
  return text;
}

}  // namespace editor::testing
