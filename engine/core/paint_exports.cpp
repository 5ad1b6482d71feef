// The painting exports: fill, stroke, fill-and-stroke and page erasing, each through
// the context's output (core/output.h).
#include <algorithm>

#include "core/output.h"
#include "vxcore.h"

namespace vx {

namespace {

// The components of VX_FILL_STROKE on 0..255.
double StrokeComponent(double v, int16_t range255) {
  return range255 == 1 ? std::clamp(v, 0.0, 255.0) : std::clamp(v * 255, 0.0, 255.0);
}

void RememberStroke(EngineContext& c, double c1, double c2, double c3, double c4, int16_t model, int16_t range255) {
  c.StrokeLineWidth = c.current().LineWidth;
  c.StrokeModel = model;
  const double a = StrokeComponent(c1, range255), b = StrokeComponent(c2, range255);
  const double d = StrokeComponent(c3, range255), k = StrokeComponent(c4, range255);
  switch (model) {
    case 1: c.StrokeBlack = a; break;
    case 2: c.StrokeRed = a, c.StrokeGreen = b, c.StrokeBlue = d; break;
    case 3: c.StrokeCyan = a, c.StrokeMagenta = b, c.StrokeYellow = d, c.StrokeBlack = k; break;
    default: break;
  }
}

void Fill(int16_t ctx, plat::HDC dc, int16_t rule, bool keepPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  c->Output->fill(*c, dc, rule);
  if (!keepPath) VX_NEWPATH(ctx);
}

void Stroke(int16_t ctx, plat::HDC dc, bool keepPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  c->Output->stroke(*c, dc);
  if (!keepPath) VX_NEWPATH(ctx);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_FILL(int16_t ctx, plat::HDC dc) { Fill(ctx, dc, 2, false); }

void VX_EOFILL(int16_t ctx, plat::HDC dc) { Fill(ctx, dc, 1, false); }

void VX_FILL_KEEPPATH(int16_t ctx, plat::HDC dc, int16_t rule) { Fill(ctx, dc, rule, true); }

void VX_FILL_STROKE(int16_t ctx, plat::HDC dc, int16_t rule, double c1, double c2, double c3, double c4,
                    int16_t model, int16_t range255, int16_t clearPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  RememberStroke(*c, c1, c2, c3, c4, model, range255);
  c->Output->fillStroke(*c, dc, rule);
  if (clearPath == 1) VX_NEWPATH(ctx);
}

void VX_STROKE(int16_t ctx, plat::HDC dc) { Stroke(ctx, dc, false); }

void VX_STROKE_KEEPPATH(int16_t ctx, plat::HDC dc) { Stroke(ctx, dc, true); }

void VX_ERASEPAGE(int16_t ctx, plat::HDC dc) {
  EngineContext* c = ContextOf(ctx);
  if (c) c->Output->erasePage(*c, dc);
}

}  // extern "C"
