// The painting exports: fill, stroke, fill-and-stroke and page erasing.
#include <algorithm>

#include "core/color.h"
#include "core/eps.h"
#include "core/paint.h"
#include "core/path.h"
#include "plat/gdi.h"

namespace vx {

namespace {

// The components of VX_FILL_STROKE on 0..255.
double StrokeComponent(double v, int16_t range255) {
  // The scaling comes before the clamp, so a fraction of 1.2 gives 306 and then 255, and a
  // negative component gives 0.
  return range255 == 1 ? std::clamp(v, 0.0, 255.0) : std::clamp(v * 255, 0.0, 255.0);
}

// StrokeBlack serves two models: the first component under model 1, the fourth under model 3.
// Another model number is stored without components, and StrokeColor then answers black.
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

// The remembered stroke colour as the device's pen colour.
plat::COLORREF StrokeColor(const EngineContext& c) {
  // Dividing by 255 undoes the scale of RememberStroke: a stored 127.5 goes to ModelToRgb as 0.5.
  switch (c.StrokeModel) {
    case 1: return ToColorRef(ModelToRgb(1, c.StrokeBlack / 255, 0, 0, 0));
    case 2: return ToColorRef(ModelToRgb(2, c.StrokeRed / 255, c.StrokeGreen / 255, c.StrokeBlue / 255, 0));
    case 3:
      return ToColorRef(
          ModelToRgb(3, c.StrokeCyan / 255, c.StrokeMagenta / 255, c.StrokeYellow / 255, c.StrokeBlack / 255));
    default: return plat::RGB(0, 0, 0);
  }
}

PaintJob FillJob(const GState& g, int16_t rule) {
  PaintJob job;
  job.mode = PaintMode::kFill;
  // Every value but 1 fills by non-zero winding, so a rule of 0 or 7 becomes 2.
  job.rule = rule == 1 ? 1 : 2;
  job.color = ToColorRef(CurrentRgb(g));
  return job;
}

void Fill(int16_t ctx, plat::HDC dc, int16_t rule, bool keepPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  // While EPS output is active the fill is written to the file with the rule as the caller gave
  // it, and dc is not used.
  if (EpsActive(*c)) {
    WriteEpsFill(*c, rule, false);
  } else if (PreparePathForPainting(*c)) {
    // Closing comes after the preparation, which has already removed a trailing moveto, so no
    // closepath is added to a subpath that draws nothing.
    AppendClosePath(*c);
    PaintPath(*c, dc, FillJob(c->current(), rule));
  }
  // Runs even when the path was too short to paint, so the next path starts empty either way.
  if (!keepPath) VX_NEWPATH(ctx);
}

void Stroke(int16_t ctx, plat::HDC dc, bool keepPath) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  const GState& g = c->current();
  if (EpsActive(*c)) {
    WriteEpsStroke(*c);
  } else if (PreparePathForPainting(*c)) {
    PaintJob job;
    job.mode = PaintMode::kStroke;
    job.color = ToColorRef(CurrentRgb(g));
    // The width goes through the CTM in force now, not the one in force when the path was built.
    job.penWidth = DeviceLineWidth(g, g.LineWidth);
    PaintPath(*c, dc, job);
  }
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
  // Has to precede both branches: the raster one reads the colour back through StrokeColor and the
  // width from StrokeLineWidth, so a later call would outline with the previous values.
  RememberStroke(*c, c1, c2, c3, c4, model, range255);
  if (EpsActive(*c)) {
    WriteEpsFill(*c, rule, true);
  } else if (PreparePathForPainting(*c)) {
    AppendClosePath(*c);
    PaintJob job = FillJob(c->current(), rule);
    // One job carries both colours: color stays the brush set by FillJob, while outlineColor and
    // penWidth describe the pen.
    job.outline = true;
    job.outlineColor = StrokeColor(*c);
    job.penWidth = DeviceLineWidth(c->current(), c->StrokeLineWidth);
    PaintPath(*c, dc, job);
  }
  if (clearPath == 1) VX_NEWPATH(ctx);
}

void VX_STROKE(int16_t ctx, plat::HDC dc) { Stroke(ctx, dc, false); }

void VX_STROKE_KEEPPATH(int16_t ctx, plat::HDC dc) { Stroke(ctx, dc, true); }

void VX_ERASEPAGE(int16_t ctx, plat::HDC dc) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  if (EpsActive(*c)) {
    // In EPS output the page is whitened by an operator in the file; the device is left untouched.
    EpsLine(*c, "erasepage");
    return;
  }
  const GState* g = &c->current();
  const IntRect& r = g->ClipRect;
  // Without a clip rectangle the whole surface: the device limits the rectangle to it.
  if (r.right != 0 && r.bottom != 0) {
    // PatBlt takes a width and a height, not a second corner: left 10 and right 110 give a width
    // of 100. The rectangle counts as set only when right and bottom are both nonzero.
    plat::PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, plat::WHITENESS);
  } else {
    plat::PatBlt(dc, 0, 0, 0x7FFF, 0x7FFF, plat::WHITENESS);
  }
}

}  // extern "C"
