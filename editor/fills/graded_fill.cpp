/*
 * Turns a stored graded block and a box into centres, bands, colours and line widths, and paints
 * the plain background. A fill reads its settings first, because the graduations set the number of
 * bands and divide the width step. A point direction then leads to a centre and radius, while an
 * edge direction goes through MakeEdgeBands, whose result the other band functions take. The
 * corners run lower left, upper left, upper right, lower right, and the switches here rely on that
 * order.
 */
#include "fills/graded_fill.h"

#include <cstdlib>

#include "framework/colors.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

PagePoint Middle(PagePoint a, PagePoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Point and edge codes do not overlap, so a block with the other kind's code, such as 12 in a
// circle fill, draws with the fallback.
bool KnownPointDirection(uint16_t d) { return d == 1 || (d >= 3 && d <= 10); }
bool KnownEdgeDirection(uint16_t d) { return d == 0 || d == 2 || (d >= 11 && d <= 14); }

// Where band depths are measured: the start-edge corner and the corner it runs
// toward, for each of the two side edges.
struct SideEdges {
  PagePoint from1, to1, from2, to2;
};

SideEdges SidesOf(const BoxCorners& p, uint16_t direction) {
  switch (direction) {
    case 13: case 12: return {p[0], p[1], p[3], p[2]};
    case 14: case 0: return {p[1], p[2], p[0], p[3]};
    case 2: return {p[2], p[1], p[3], p[0]};
    default: return {p[1], p[0], p[2], p[3]};  // 11, Top
  }
}

}  // namespace

DirectionCentre PointDirectionCentre(const BoxCorners& p, uint16_t direction, uint16_t fallback) {
  const CenterAndSpan whole = BoxCenterAndSpan(p);
  // The fallback is not checked: one without a case here gives the box centre, where half the span
  // is enough.
  switch (KnownPointDirection(direction) ? direction : fallback) {
    case 3: return {p[0], whole.span};
    case 9: return {Middle(p[0], p[1]), whole.span};
    case 6: return {p[1], whole.span};
    case 5: return {p[3], whole.span};
    case 10: return {Middle(p[3], p[2]), whole.span};
    case 8: return {p[2], whole.span};
    case 7: return {Middle(p[1], p[2]), whole.span};
    case 4: return {Middle(p[0], p[3]), whole.span};
    default: return {whole.center, whole.span / 2};
  }
}

EdgeBands MakeEdgeBands(const BoxCorners& box, uint16_t direction, uint16_t fallback, int graduations) {
  EdgeBands bands;
  bands.direction = KnownEdgeDirection(direction) ? direction : fallback;
  bands.centred = bands.direction == 13 || bands.direction == 14;
  // With 8 graduations a centre direction has 16 steps: bands 0 to 16, the centre line at k = 8.
  bands.steps = bands.centred ? 2 * graduations : graduations;
  bands.box = box;
  return bands;
}

BandEdge BandFarEdge(const EdgeBands& bands, int k) {
  const SideEdges s = SidesOf(bands.box, bands.direction);
  const double depth = k + 1.0;
  // Dividing by steps + 1 lets the last band, k = steps, end at the far edge: with 8 steps on a
  // side 90 long, band 0 ends at 10 and band 8 at 90.
  const double n = bands.steps + 1.0;
  return {PointToward(s.from1, s.to1, depth * PointDistance(s.from1, s.to1) / n),
          PointToward(s.from2, s.to2, depth * PointDistance(s.from2, s.to2) / n)};
}

// Each area begins at the start edge, so the areas nest and have to be painted from the highest k
// down.
BoxCorners BandArea(const EdgeBands& bands, int k) {
  const BandEdge q = BandFarEdge(bands, k);
  const BoxCorners& p = bands.box;
  switch (bands.direction) {
    case 13: case 12: return {p[0], q.q1, q.q2, p[3]};
    case 14: case 0: return {p[0], p[1], q.q1, q.q2};
    case 2: return {q.q2, q.q1, p[2], p[3]};
    default: return {q.q1, p[1], p[2], q.q2};  // 11, Top
  }
}

int BandColorIndex(const EdgeBands& bands, int graduations, int k) {
  // With 8 graduations a centred k of 0, 8 and 16 gives 8, 0 and 8.
  return bands.centred ? std::abs(graduations - k) : k;
}

GradedSettings ReadGradedSettings(int16_t ctx, ConstBlockBytes block, const GradedFields& fields) {
  GradedSettings settings;
  settings.graduations = DrawableGraduations(ReadWord(block, fields.graduations), kMaxGraduations);
  settings.direction = ReadWord(block, fields.direction);
  settings.colors = MakeRgbGradient(ctx, DrawableColor(ReadColor(block, fields.startColor)),
                                    DrawableColor(ReadColor(block, fields.endColor)), settings.graduations);
  return settings;
}

LineWidthSteps ReadLineWidthSteps(ConstBlockBytes block, int graduations) {
  const double start = DrawableLineWidth(ReadReal(block, banded_field::kStartLineWidth));
  return {start, (DrawableLineWidth(ReadReal(block, banded_field::kEndLineWidth)) - start) / graduations};
}

void FillBandedBackground(const RenderTarget& target, const BoxCorners& box, ConstBlockBytes block) {
  if (ReadWord(block, banded_field::kFillSwitch) != 0)
    FillBackground(target, box, DrawableColor(ReadColor(block, banded_field::kFillColor)));
}

void AppendPolygon(int16_t ctx, const BoxCorners& points) {
  VX_MOVETO(ctx, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) VX_LINETO(ctx, points[i].x, points[i].y);
  VX_CLOSEPATH(ctx);
}

// Leaves its colour set, so a caller sets its own drawing colour afterwards.
void FillBackground(const RenderTarget& target, const BoxCorners& box, const ColorStruct& color) {
  VX_NEWPATH(target.ctx);
  AppendPolygon(target.ctx, box);
  SetStoredColor(target.ctx, color);
  VX_FILL(target.ctx, target.dc);
}

}  // namespace editor
