/*
 * Maps a square of 1000 units onto an object's frame and works out where glyphs go on a ring or
 * spiral inside it. BeginBoxEffect saves the graphics state and EndBoxEffect restores it, so the
 * second is called only after the first answered true. The placement functions draw nothing:
 * ForEachSpiralGlyph hands each glyph to visit.
 */
#include "effects/box_effects.h"

#include <cmath>

#include "framework/stored_values.h"

namespace editor {

namespace {

constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;
constexpr double kTiny = 1e-7;

bool Finite(const BoxFrame& f) {
  for (double v : {f.origin.x, f.origin.y, f.width, f.height, f.skewX, f.skewY, f.rotation, f.flipX, f.flipY})
    if (!std::isfinite(v)) return false;
  return true;
}

void StrokeOnly(const EffectRun& run) {
  if (run.stroke)
    run.stroke(run.target, true, run.strokeBlock);
  else
    VX_NEWPATH(run.target.ctx);
}

}  // namespace

bool IsDrawableBox(const PathBlock& path) {
  return path.kind == kSquarePath && path.count == kBoxSegments && Finite(path.frame) && path.frame.width > 0 &&
         path.frame.height > 0;
}

void ApplyBoxAxes(int16_t ctx, const BoxFrame& f) {
  VX_TRANSLATE(ctx, f.origin.x, f.origin.y, nullptr);
  VX_ROTATE(ctx, f.rotation, nullptr);
  VX_SKEWX(ctx, f.skewX, nullptr);
  VX_SKEWY(ctx, f.skewY, nullptr);
  VX_SCALE(ctx, f.width, f.height, nullptr);
}

// Each flip maps a coordinate to side minus itself, so with side 1000 an x of 200 lands on 800.
void ApplyBoxFlips(int16_t ctx, const BoxFrame& f, double side) {
  if (f.flipX < 0) {
    VX_TRANSLATE(ctx, side, 0, nullptr);
    VX_SCALE(ctx, -1, 1, nullptr);
  }
  if (f.flipY < 0) {
    VX_TRANSLATE(ctx, 0, side, nullptr);
    VX_SCALE(ctx, 1, -1, nullptr);
  }
}

void ApplyUnitBox(int16_t ctx, const BoxFrame& f) {
  ApplyBoxAxes(ctx, f);
  VX_SCALE(ctx, 1 / kUnitBoxSide, 1 / kUnitBoxSide, nullptr);
  ApplyBoxFlips(ctx, f, kUnitBoxSide);
}

bool BeginBoxEffect(TextRun& t) {
  EffectRun& run = t.run;
  const int16_t ctx = run.target.ctx;
  if (!run.path || !IsDrawableBox(*run.path)) {
    StrokeOnly(run);
    return false;
  }
  run.stringBox = CurrentDeviceBox(ctx);
  // VX_GSAVE comes last in the test, so the state is saved only when all else passed and this exit
  // has nothing to restore.
  if ((!run.target.printing && !MeetsClipRect(ctx, run.stringBox)) || t.text.empty() ||
      VX_GSAVE(ctx) != 0) {
    VX_NEWPATH(ctx);
    return false;
  }
  ApplyUnitBox(ctx, run.path->frame);
  VX_NEWPATH(ctx);
  return true;
}

void EndBoxEffect(const TextRun& t) {
  VX_GRESTORE(t.run.target.ctx);
  VX_NEWPATH(t.run.target.ctx);
}

// Angles start at the bottom of the ring: 0 gives (0, -radius * tilt) and 90 gives (radius, 0).
OrbitGlyph PlaceOrbitGlyph(double radius, double tilt, double along, double width) {
  const double a = (along + width / 2) / radius * kDegreesPerRadian;
  const double a0 = along / radius * kDegreesPerRadian;
  return {PagePoint{radius * SinDeg(a), -radius * tilt * CosDeg(a)}, CosDeg(a), tilt * SinDeg(a0)};
}

double OrbitRadius(double fittedSize) { return kUnitBoxSide / 2 - fittedSize / 3; }

namespace {

PagePoint OnCircle(double r, double degrees) { return {r * CosDeg(degrees), r * SinDeg(degrees)}; }

double DirectionFrom(PagePoint from, PagePoint to) {
  const double dy = to.y - from.y, dx = to.x - from.x;
  if (dx == 0 && dy == 0) return -90;
  double angle = 0;
  VX_ATAN(dy, dx, &angle);
  return angle;
}

}  // namespace

int ForEachSpiralGlyph(const SpiralSettings& settings, size_t length, const AdvanceOf& advance,
                       const SpiralVisit& visit) {
  double r = kUnitBoxSide / 2 - settings.startingFontSize;
  const double a = settings.startAngle + 360 * settings.turns;
  const double span = a - settings.endAngle;
  if (length == 0 || !(std::fabs(r) >= kTiny) || span == 0) return 0;
  // k is the shrink per degree that reaches curve after the whole span: 0.3 over 720 degrees gives
  // about 0.99833. A negative curve can give NaN, which the next test refuses.
  const double k = std::pow(settings.curve, 1 / span);
  if (!(k > 0) || !std::isfinite(k)) return 0;

  size_t i = 0;
  double s = 1, h = advance(i) / 2, d = 0, next = h;
  bool completed = false;
  // Starting a hair ahead gives the first point a direction. That first step is nearly zero long,
  // so the reach test below waits for the second.
  PagePoint previous = OnCircle(r, a + kTiny);
  int steps = 0;
  for (double t = a; (t >= settings.endAngle || !completed) && steps < kMaxSpiralSteps; t -= 1) {
    ++steps;
    const PagePoint p = OnCircle(r, t);
    const double step = PointDistance(previous, p);
    d += step;
    if (d >= next) {
      visit(SpiralGlyph{p, DirectionFrom(previous, p), h, s, i});
      i = i + 1 == length ? 0 : i + 1;
      completed = i == 0;
      // The distance between centres is half of this glyph plus half of the next: at scale 1,
      // advances 20 and 30 put them at 10 and 35.
      next += h;
      h = advance(i) * s / 2;
      next += h;
    }
    previous = p;
    r *= k;
    s *= k;
    if (!std::isfinite(r) || !std::isfinite(s)) break;
    // Each later step is k times the one before: what is left to travel is a geometric
    // series, and a centre beyond it is never reached.
    if (k < 1 && steps > 1 && d + step * k / (1 - k) * (1 + 1e-9) < next) break;
  }
  return steps;
}

}  // namespace editor
