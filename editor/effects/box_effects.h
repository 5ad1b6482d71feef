// What Orbit and Spiral share: the box check, the unit box (1000 × 1000 units mapped
// onto the object's frame), and their placement maths as pure functions.
#pragma once

#include <cstddef>
#include <functional>

#include "document/records.h"
#include "effects/glyphs.h"
#include "framework/geometry.h"

namespace editor {

constexpr double kUnitBoxSide = 1000;

// A box object: kind 2 with five segments and a finite frame of positive size.
bool IsDrawableBox(const PathBlock& path);
// CTM := the unit box mapped onto the frame, flips included.
void ApplyUnitBox(int16_t ctx, const BoxFrame& frame);
// CTM := the square of side 1 mapped onto the frame, flips left out.
void ApplyBoxAxes(int16_t ctx, const BoxFrame& frame);
// Mirrors the square of that side across its middle where the frame is flipped.
void ApplyBoxFlips(int16_t ctx, const BoxFrame& frame, double side);

// The start of a box effect. False when there is nothing to draw in the box: not a box
// (the object's stroke alone is drawn), outside the clip rectangle while not printing,
// or an empty text; the path is then consumed. True: the state is saved, the unit box
// applied and the path empty; EndBoxEffect restores it.
bool BeginBoxEffect(TextRun& t);
void EndBoxEffect(const TextRun& t);

// One Orbit glyph: its centre on the ring and the axes it is drawn in, the x axis
// (xAxisX, xAxisY) along the ring, the y axis kept vertical.
struct OrbitGlyph {
  PagePoint centre;
  double xAxisX = 0, xAxisY = 0;
};
// The glyph of advance width that starts at arc length along on a ring of radius and
// tilt; the ring's centre is the origin. radius must not be 0.
OrbitGlyph PlaceOrbitGlyph(double radius, double tilt, double along, double width);
// R = 500 - S / 3 for the size S that fits the text round the circle of radius 500.
double OrbitRadius(double fittedSize);

struct SpiralSettings {
  double startAngle = 0, curve = 0.3, endAngle = 0, turns = 2, startingFontSize = 144;
};

// One Spiral glyph: the point on the spiral, the direction there, where the glyph
// starts behind the point, its scale and the index of its character (from 0).
struct SpiralGlyph {
  PagePoint at;
  double direction = 0;
  double halfWidth = 0;
  double scale = 1;
  size_t index = 0;
};
// The advance of character index at scale 1.
using AdvanceOf = std::function<double(size_t index)>;
using SpiralVisit = std::function<void(const SpiralGlyph&)>;
// Lays length characters along the spiral about the origin, one degree a step, from
// the start angle plus the turns down to the end angle, and on until the text ends on
// its last character. Nothing for a radius or span of 0 or a shrink factor that is
// not positive and finite; stops as soon as the next glyph is out of reach, and
// within kMaxSpiralSteps in any case. Answers the steps taken.
int ForEachSpiralGlyph(const SpiralSettings& settings, size_t length, const AdvanceOf& advance,
                       const SpiralVisit& visit);
constexpr int kMaxSpiralSteps = 400000;

}  // namespace editor
