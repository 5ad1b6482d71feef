// What the graded fills share when they draw: the centre of a point direction, the
// bands of an edge direction, the background box and the state bracket.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "fills/graded_layouts.h"
#include "framework/graded.h"
#include "framework/type_rows.h"
#include "vxcore.h"

namespace editor {

// The centre a point direction names and the radius that covers the whole box. An
// unknown code counts as fallback.
struct DirectionCentre {
  PagePoint centre;
  double radius = 0;
};
DirectionCentre PointDirectionCentre(const BoxCorners& box, uint16_t direction, uint16_t fallback);

// The bands of an edge direction: N + 1 depths from the start edge; band k reaches to
// depth (k + 1) / (N + 1) along both side edges.
struct EdgeBands {
  uint16_t direction = 0;  // a known edge code
  int steps = 0;           // N: 2G for the centre directions, G for the edges
  bool centred = false;    // 13 or 14: the end colour on a centre line
  BoxCorners box{};
};
EdgeBands MakeEdgeBands(const BoxCorners& box, uint16_t direction, uint16_t fallback, int graduations);
// The two far corners of band k (Q1, Q2) and the quadrilateral it covers.
struct BandEdge {
  PagePoint q1, q2;
};
BandEdge BandFarEdge(const EdgeBands& bands, int k);
BoxCorners BandArea(const EdgeBands& bands, int k);
// The colour index of band k: |G - k| for the centre directions, else k.
int BandColorIndex(const EdgeBands& bands, int graduations, int k);

// What a graded fill reads first: its graduations, limited to the settings' range, its
// direction and the colours between its start and end colour.
struct GradedSettings {
  int graduations = 1;
  uint16_t direction = 0;
  RgbGradient colors;
};
GradedSettings ReadGradedSettings(int16_t ctx, ConstBlockBytes block, const GradedFields& fields);

// The line widths of the banded layout: StartLineWidth + i * (EndLineWidth -
// StartLineWidth) / graduations.
struct LineWidthSteps {
  double start = 0, step = 0;
  double at(double i) const { return start + i * step; }
};
LineWidthSteps ReadLineWidthSteps(ConstBlockBytes block, int graduations);
// The banded layout's background, when its switch is on.
void FillBandedBackground(const RenderTarget& target, const BoxCorners& box, ConstBlockBytes block);

// The closed polygon through the four points as the current path (after newpath).
void AppendPolygon(int16_t ctx, const BoxCorners& points);
// The box filled with a stored colour.
void FillBackground(const RenderTarget& target, const BoxCorners& box, const ColorStruct& color);

// Saves the graphics state for the drawing unless the caller already has.
class StateBracket {
 public:
  StateBracket(int16_t ctx, bool callerSaved) : ctx_(ctx), saved_(!callerSaved) {
    if (saved_) VX_GSAVE(ctx_);
  }
  ~StateBracket() {
    if (saved_) VX_GRESTORE(ctx_);
  }
  StateBracket(const StateBracket&) = delete;
  StateBracket& operator=(const StateBracket&) = delete;

 private:
  int16_t ctx_;
  bool saved_;
};

}  // namespace editor
