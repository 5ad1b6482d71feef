// Flattening at matched accuracy: how far the engine's polyline of a curve strays from
// it, and the Cairo tolerance at which Cairo's polyline strays no further.
#pragma once

#include <cairo.h>

#include <cmath>
#include <vector>

#include "vxcore.h"

namespace bench {

struct CurvePoint {
  double x, y;
};

// A cubic: start, two handles, end.
using Cubic = CurvePoint[4];

inline CurvePoint Evaluate(const Cubic p, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

inline double DistanceToSegment(CurvePoint q, CurvePoint a, CurvePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

// The largest distance from the curve to the polyline, sampled at `samples` parameters.
inline double Deviation(const Cubic p, const std::vector<CurvePoint>& line, int samples = 20000) {
  double worst = 0;
  for (int i = 0; i <= samples; ++i) {
    const CurvePoint q = Evaluate(p, static_cast<double>(i) / samples);
    double nearest = INFINITY;
    for (size_t k = 1; k < line.size(); ++k) nearest = std::fmin(nearest, DistanceToSegment(q, line[k - 1], line[k]));
    worst = std::fmax(worst, nearest);
  }
  return worst;
}

// The engine's polyline of the curve at the context's flatness and increment.
inline std::vector<CurvePoint> EnginePolyline(int16_t ctx, const Cubic p) {
  std::vector<CurvePoint> line;
  VX_FLATTENCURVE(
      ctx, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y,
      [](int16_t, double x, double y, void* data) { static_cast<std::vector<CurvePoint>*>(data)->push_back({x, y}); },
      &line);
  return line;
}

// Cairo's polyline of the curve at the tolerance.
inline std::vector<CurvePoint> CairoPolyline(const Cubic p, double tolerance) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, tolerance);
  cairo_move_to(cr, p[0].x, p[0].y);
  cairo_curve_to(cr, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  std::vector<CurvePoint> line;
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length)
    line.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
  cairo_path_destroy(flat);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return line;
}

// The largest Cairo tolerance (to within 0.1 %) whose polyline of the curve strays no
// further from it than deviation.
inline double MatchedCairoTolerance(const Cubic p, double deviation) {
  constexpr int kSamples = 4000;
  double fits = 1e-6, strays = 1e3;
  while (strays / fits > 1.001) {
    const double middle = std::sqrt(fits * strays);
    (Deviation(p, CairoPolyline(p, middle), kSamples) <= deviation ? fits : strays) = middle;
  }
  return fits;
}

}  // namespace bench
