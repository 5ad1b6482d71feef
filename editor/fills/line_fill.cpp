// Line fill: parallel stroked lines over a background.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

using namespace banded_field;

constexpr auto kDefaults = BandedDefaults(kDirectionBottom, 6.0);

// Along an edge direction the line nearest the named edge has the end colour and the
// end width; along a centre direction the centre line has the end colour and the
// start width.
void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const int graduations = DrawableGraduations(ReadWord(block, kGraduations), kMaxGraduations);
  const EdgeBands bands = MakeEdgeBands(box, ReadWord(block, kDirection), kDirectionBottom, graduations);
  const RgbGradient colors = ReadGradient(target.ctx, block, kStartColor, kEndColor, graduations);
  const double startWidth = DrawableLineWidth(ReadReal(block, kStartLineWidth));
  const double widthStep = (DrawableLineWidth(ReadReal(block, kEndLineWidth)) - startWidth) / graduations;
  StateBracket bracket(target.ctx, callerSaved);
  if (ReadWord(block, kFillSwitch) != 0) FillBackground(target, box, DrawableColor(ReadColor(block, kFillColor)));
  VX_NEWPATH(target.ctx);
  for (int k = bands.steps; k >= 0; --k) {
    const int c = BandColorIndex(bands, graduations, k);
    const BandEdge line = BandFarEdge(bands, k);
    VX_MOVETO(target.ctx, line.q1.x, line.q1.y);
    VX_LINETO(target.ctx, line.q2.x, line.q2.y);
    VX_SETLINEWIDTH(target.ctx, startWidth + (bands.centred ? c : graduations - k) * widthStep);
    SetRgb(target.ctx, colors.at(graduations - c));
    VX_STROKE(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kLineFill{"Line Fill", WriteDefaultsOf<kDefaults>, Render};

}  // namespace editor
