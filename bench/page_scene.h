// The page the page and EPS benchmarks draw: seeded filled and stroked polygons and
// curves, a tenth of them clipped by a circle, as a scene for the engine and drawn by
// Cairo with the same operations.
#pragma once

#include <cairo.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace bench {

constexpr int kPageWidth = 612, kPageHeight = 792;

struct PagePoint {
  double x, y;
};

struct PagePath {
  bool clipped = false;
  PagePoint clipCentre{};
  double clipRadius = 0;
  double rgb[3] = {};
  PagePoint start{};
  bool curve = false;
  std::vector<PagePoint> points;  // a curve's two handles and end, or five line ends
  bool filled = false;            // filled and closed, or stroked open
  double lineWidth = 0;
};

inline std::vector<PagePath> PagePaths(int count) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> x(0, kPageWidth), y(0, kPageHeight), unit(0, 1), size(10, 120);
  const auto draw = [&](std::uniform_real_distribution<double>& d) { return d(random); };
  std::vector<PagePath> paths(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    PagePath& p = paths[static_cast<size_t>(i)];
    p.clipped = i % 10 == 0;
    if (p.clipped) {
      p.clipCentre.x = draw(x);
      p.clipCentre.y = draw(y);
      p.clipRadius = draw(size);
    }
    for (double& c : p.rgb) c = draw(unit);
    p.start.x = draw(x);
    p.start.y = draw(y);
    const double s = draw(size), cx = p.start.x, cy = p.start.y;
    p.curve = i % 3 == 0;
    if (p.curve) {
      p.points = {{cx + s, cy + s}, {cx - s, cy + 2 * s}, {cx + s / 2, cy - s}};
    } else {
      for (int v = 0; v < 5; ++v) {
        const double dx = s * (draw(unit) - 0.5);
        p.points.push_back({cx + dx, cy + s * (draw(unit) - 0.5)});
      }
    }
    p.filled = i % 2 != 0;
    if (!p.filled) p.lineWidth = 1 + 4 * draw(unit);
  }
  return paths;
}

// The page at dpi: pixels of kPageWidth x kPageHeight points.
inline int PixelsAt(int points, int dpi) { return static_cast<int>(points * (dpi / 72.0)); }

// The scene text of the page at dpi.
inline std::string PageScene(const std::vector<PagePath>& paths, int dpi) {
  const auto num = [](double v) { return std::to_string(v) + " "; };
  const double k = dpi / 72.0;
  std::string text = std::to_string(PixelsAt(kPageWidth, dpi)) + " " + std::to_string(PixelsAt(kPageHeight, dpi)) +
                     " size\n" + num(k) + num(k) + "scale\n";
  for (const PagePath& p : paths) {
    if (p.clipped)
      text += "gs " + num(p.clipCentre.x) + num(p.clipCentre.y) + num(p.clipRadius) + "0 360 arc zc newpath\n";
    text += num(p.rgb[0]) + num(p.rgb[1]) + num(p.rgb[2]) + "sr\n" + num(p.start.x) + num(p.start.y) + "mt ";
    for (size_t i = 0; i < p.points.size(); ++i) {
      text += num(p.points[i].x) + num(p.points[i].y);
      if (!p.curve) text += "ln ";
    }
    if (p.curve) text += "ct ";
    text += p.filled ? "cp fl\n" : num(p.lineWidth) + "sl st\n";
    if (p.clipped) text += "gr\n";
  }
  return text;
}

// The page drawn by Cairo in page units, y up from the bottom-left corner of a page of
// height pageHeight in the target's units.
inline void DrawPage(cairo_t* cr, const std::vector<PagePath>& paths, double pageHeight) {
  cairo_save(cr);
  cairo_translate(cr, 0, pageHeight);
  cairo_scale(cr, 1, -1);
  for (const PagePath& p : paths) {
    if (p.clipped) {
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_arc(cr, p.clipCentre.x, p.clipCentre.y, p.clipRadius, 0, 2 * M_PI);
      cairo_clip(cr);
    }
    cairo_set_source_rgb(cr, p.rgb[0], p.rgb[1], p.rgb[2]);
    cairo_move_to(cr, p.start.x, p.start.y);
    if (p.curve) {
      cairo_curve_to(cr, p.points[0].x, p.points[0].y, p.points[1].x, p.points[1].y, p.points[2].x, p.points[2].y);
    } else {
      for (const PagePoint& q : p.points) cairo_line_to(cr, q.x, q.y);
    }
    if (p.filled) {
      cairo_close_path(cr);
      cairo_fill(cr);
    } else {
      cairo_set_line_width(cr, p.lineWidth);
      cairo_stroke(cr);
    }
    if (p.clipped) cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace bench
