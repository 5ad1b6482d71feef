// Text round a circle: VX_CIRCLETEXT.
#include <cmath>

#include "text/client_levels.h"
#include "core/output.h"
#include "vxcore.h"

namespace vx {

namespace {

double TextWidth(int16_t ctx, const char* text, int16_t length) {
  double width = 0;
  VX_FASTSTRINGWIDTH(ctx, text, length, &width);
  return width;
}

// The angle that half of width spans on the circle of the spacing radius.
double HalfAngle(double width, double spacingRadius) { return width / 2 / (2 * kPi * spacingRadius) * 360; }

// Characters are placed at radius; spacingRadius only converts their widths to angles, so the two
// can differ.
struct Circle {
  double radius;
  double spacingRadius;
  double turn;  // +1: inside, counterclockwise; -1: outside, clockwise
};

// The circle the text stands on, or none (spacing radius 0) when it cannot be placed.
bool CircleFor(double radius, double size, int16_t below, Circle* circle) {
  // With radius 100 and size 12, inside text is spaced on 96 and outside text on 103.
  const double spacing = below != 0 ? radius - size / 3 : radius + size / 4;
  // A zero spacing radius would make HalfAngle divide by zero.
  if (!std::isfinite(radius) || !std::isfinite(spacing) || radius == 0 || spacing == 0) return false;
  *circle = {radius, spacing, below != 0 ? 1.0 : -1.0};
  return true;
}

void PlaceCharacters(int16_t ctx, EngineContext& c, const Circle& circle, double angle, const char* text,
                     int16_t length, CircleCharProc proc, intptr_t data) {
  ClientLevels levels(ctx, c);
  if (!levels.ready() || !levels.push()) return;
  // Backs off half the whole text's angle so the text is centred on angle: a half angle of 18
  // outside starts at angle + 18 and runs clockwise.
  VX_ROTATE(ctx, angle - circle.turn * HalfAngle(TextWidth(ctx, text, length), circle.spacingRadius), nullptr);
  for (int16_t k = 0; k < length; ++k) {
    const double width = TextWidth(ctx, text + k, 1);
    const double half = HalfAngle(width, circle.spacingRadius);
    // Each character gets a level of its own, above the one that carries the running rotation.
    if (!levels.push()) return;
    VX_ROTATE(ctx, circle.turn * half, nullptr);
    VX_TRANSLATE(ctx, circle.radius, 0, nullptr);
    VX_ROTATE(ctx, circle.turn * 90, nullptr);
    VX_NEWPATH(ctx);
    // Half the width back, so the character is centred on its ray.
    VX_MOVETO(ctx, -width / 2, 0);
    proc(ctx, static_cast<unsigned char>(text[k]), static_cast<int16_t>(k + 1), width, data);
    // Discards this character's transforms and any level the client left pushed; level 1 keeps the
    // running rotation.
    if (!levels.returnTo(1)) return;
    VX_ROTATE(ctx, circle.turn * 2 * half, nullptr);
  }
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_CIRCLETEXT(int16_t ctx, double radius, double angle, double size, const char* text, int16_t length,
                   int16_t below, CircleCharProc proc, intptr_t data) {
  EngineContext* c = ContextOf(ctx);
  Circle circle;
  if (!c || !text || !proc || length <= 0 || !CircleFor(radius, size, below, &circle)) return;
  PaintOrRunShort(ctx, [&] { PlaceCharacters(ctx, *c, circle, angle, text, length, proc, data); });
}

}  // extern "C"
