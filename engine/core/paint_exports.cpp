// The painting exports: fill, stroke, fill-and-stroke and page erasing, each through
// the context's output (core/output.h).
#include <algorithm>

#include "core/color.h"
#include "core/output.h"
#include "vxcore.h"

namespace vx {

namespace {

// The components of VX_FILL_STROKE on 0..255.
double StrokeComponent(double v, int16_t range255) {
  // With range255 of 1, 300 is held at 255; with another value the component is a fraction, so 0.5
  // becomes 127.5.
  return range255 == 1 ? std::clamp(v, 0.0, 255.0) : std::clamp(v * 255, 0.0, 255.0);
}


void Fill(int16_t ctx, plat::HDC dc, int16_t rule, bool keepPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  // Memory that runs out is caught inside PaintOrRunShort, so the path below is still cleared
  // after an unfinished fill.
  PaintOrRunShort(ctx, [&] { c->Output->fill(*c, dc, rule); });
  // Goes by the number ctx rather than c: a client procedure may have quit the context while
  // painting, and VX_NEWPATH looks it up afresh.
  if (!keepPath) VX_NEWPATH(ctx);
}

void Stroke(int16_t ctx, plat::HDC dc, bool keepPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  PaintOrRunShort(ctx, [&] { c->Output->stroke(*c, dc); });
  if (!keepPath) VX_NEWPATH(ctx);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_FILL(int16_t ctx, plat::HDC dc) { Fill(ctx, dc, VX_RULE_WINDING, false); }

void VX_EOFILL(int16_t ctx, plat::HDC dc) { Fill(ctx, dc, VX_RULE_EVENODD, false); }

void VX_FILL_KEEPPATH(int16_t ctx, plat::HDC dc, int16_t rule) { Fill(ctx, dc, rule, true); }

void VX_FILL_STROKE(int16_t ctx, plat::HDC dc, int16_t rule, double c1, double c2, double c3, double c4,
                    int16_t model, int16_t range255, int16_t clearPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  // Width and colour are remembered before painting because fillStroke outlines with the
  // remembered values, not with the current ones.
  c->StrokeLineWidth = c->current().LineWidth;
  const double bytes[4] = {StrokeComponent(c1, range255), StrokeComponent(c2, range255),
                           StrokeComponent(c3, range255), StrokeComponent(c4, range255)};
  RememberStroke(*c, model, bytes);
  PaintOrRunShort(ctx, [&] { c->Output->fillStroke(*c, dc, rule); });
  // Exactly 1 clears the path; another nonzero value keeps it.
  if (clearPath == 1) VX_NEWPATH(ctx);
}

void VX_STROKE(int16_t ctx, plat::HDC dc) { Stroke(ctx, dc, false); }

void VX_STROKE_KEEPPATH(int16_t ctx, plat::HDC dc) { Stroke(ctx, dc, true); }

void VX_ERASEPAGE(int16_t ctx, plat::HDC dc) {
  EngineContext* c = ContextOf(ctx);
  // Unlike the fills and strokes, this leaves the current path as it is.
  if (c) PaintOrRunShort(ctx, [&] { c->Output->erasePage(*c, dc); });
}

}  // extern "C"
