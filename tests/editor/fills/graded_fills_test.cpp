// The graded fills read back from their EPS: radii, bands, widths and colours against
// the numbers the stepping rules give, worked out here from the rules themselves.
#include <gtest/gtest.h>

#include <cmath>

#include "fills/eps_renderer.h"

namespace editor {
namespace {

using namespace testing;
using testing_support::EpsBody;
using testing_support::EpsPaint;
using testing_support::PaintsOf;

// These codes are the type argument of the renderer and of the defaults. Radial and Liner share
// one block layout, Circle and Line the other, so a test must pair its code with the offsets of
// that type.
constexpr int kRadial = 2, kLiner = 3, kCircle = 4, kLine = 5, kStarLite = 6;
constexpr double kU = kDeviceUnitsPerPoint;
// Block offsets of the two layouts and of StarLite.
constexpr size_t kTwoGraduations = 58, kTwoDirection = 60, kTwoStart = 2, kTwoEnd = 30;
// The same offset means different things in the two layouts: 30 is the end colour in one and the
// start colour here, and 58 is a graduation count there but the end colour here. A constant from
// the wrong group overwrites another field and the test then checks something else.
constexpr size_t kBandedGraduations = 86, kBandedDirection = 88, kBandedStart = 30, kBandedEnd = 58;
constexpr size_t kBandedStartWidth = 90, kBandedEndWidth = 96, kBandedSwitch = 102;
constexpr size_t kStarGraduations = 58, kStarDirection = 60;

// The radii of a radius series: R, R - step / 2, then a step less while above 0.
std::vector<double> ExpectedRadii(double r, int g) {
  std::vector<double> radii{r};
  // With r = 50 and g = 4 the step is 12.5 and the series is 50, 43.75, 31.25, 18.75, 6.25: g + 1
  // radii, the last being r / (2g). Only the first gap is half a step. One graduation is outside
  // this formula, which would add r / 2 where the fill draws a single disc.
  for (int i = 1; i < g + 1 && r - (i - 0.5) * (r / g) > 1e-9; ++i) radii.push_back(r - (i - 0.5) * (r / g));
  return radii;
}

TEST(RadialFill, NineDiscsFromHalfTheDiagonalDownInTheStartToEndColours) {
  const EpsBody body = RenderFillEps(kRadial, FillDefaults(kRadial), {0, 0, 100, 100});
  ASSERT_TRUE(body.complete);
  const auto discs = PaintsOf(body, "fl");
  const double r = std::hypot(100, 100) / 2;
  const auto radii = ExpectedRadii(r, 8);
  ASSERT_EQ(radii.size(), 9u);
  ASSERT_EQ(discs.size(), radii.size());
  // A figure worked by hand, so the helper is not checked only against itself: the step is 70.71 /
  // 8 = 8.84, and half of it is 4.42.
  EXPECT_NEAR(radii[1], 70.71 - 4.42, 0.01);
  for (size_t i = 0; i < discs.size(); ++i) {
    // The largest and the smallest distance from the box's centre must both equal the radius,
    // which pins the centre as well as the size. A shifted disc would fail one of the two.
    EXPECT_NEAR(discs[i].maxDistanceFrom(50 * kU, 50 * kU) / kU, radii[i], 0.01) << "disc " << i;
    EXPECT_NEAR(discs[i].minDistanceFrom(50 * kU, 50 * kU) / kU, radii[i], 0.01) << "disc " << i;
    // Nine discs have eight colour steps between them, so t runs from 0 to exactly 1 and both end
    // colours appear unmixed.
    const double t = static_cast<double>(i) / 8;  // blue to white
    ExpectColor(discs[i], Rgb(t, t, 1), "disc");
  }
  EXPECT_NEAR(radii.back(), r / 16, 1e-9) << "the last disc is half a step";
}

TEST(RadialFill, LowerLeftCentresOnTheCornerWithTheWholeDiagonal) {
  auto block = FillDefaults(kRadial);
  PutWord(block, kTwoDirection, 3);
  const auto discs = PaintsOf(RenderFillEps(kRadial, block, {0, 0, 100, 50}), "fl");
  ASSERT_EQ(discs.size(), 9u);
  // The radius is the full diagonal, 111.80, not its half, because a disc centred on a corner must
  // reach the opposite corner.
  EXPECT_NEAR(discs[0].maxDistanceFrom(0, 0) / kU, std::hypot(100, 50), 0.01);
}

// With a single disc there is no step to take, so the end colour, white by default, does not
// appear.
TEST(RadialFill, OneGraduationIsOneDiscInTheStartColour) {
  auto block = FillDefaults(kRadial);
  PutWord(block, kTwoGraduations, 1);
  const auto discs = PaintsOf(RenderFillEps(kRadial, block, {0, 0, 100, 100}), "fl");
  ASSERT_EQ(discs.size(), 1u);
  ExpectColor(discs[0], Rgb(0, 0, 1), "the only disc");
}

// Point directions: the centre each names on a 100 x 60 box, and its first radius.
TEST(RadialFill, EveryPointDirectionHasItsCentre) {
  // The diagonal is 116.62. Edge and corner centres start from all of it, the box's centre from
  // half, 58.31.
  const double span = std::hypot(100, 60);
  struct Case {
    uint16_t code;
    double x, y, radius;
  };
  // Code 2 counts as the centre here, although the same code makes Liner grow from the right edge.
  // Code 99 names no direction and also gives the centre.
  const Case cases[] = {{1, 50, 30, span / 2}, {3, 0, 0, span},    {9, 0, 30, span},   {6, 0, 60, span},
                        {5, 100, 0, span},     {10, 100, 30, span}, {8, 100, 60, span}, {7, 50, 60, span},
                        {4, 50, 0, span},      {2, 50, 30, span / 2}, {99, 50, 30, span / 2}};
  for (const Case& c : cases) {
    auto block = FillDefaults(kRadial);
    PutWord(block, kTwoDirection, c.code);
    const auto discs = PaintsOf(RenderFillEps(kRadial, block, {0, 0, 100, 60}), "fl");
    ASSERT_FALSE(discs.empty()) << "direction " << c.code;
    EXPECT_NEAR(discs[0].maxDistanceFrom(c.x * kU, c.y * kU) / kU, c.radius, 0.01) << "direction " << c.code;
    EXPECT_NEAR(discs[0].minDistanceFrom(c.x * kU, c.y * kU) / kU, c.radius, 0.01) << "direction " << c.code;
  }
}

// These three types take their radius from the diagonal, which is 0 for this box. Circle's
// background must be missing too, since no paint of any kind is allowed.
TEST(GradedFills, APointBoxDrawsNothingAndLeavesTheStateAlone) {
  for (int code : {kRadial, kCircle, kStarLite}) {
    const EpsBody body = RenderFillEps(code, FillDefaults(code), {40, 40, 40, 40}, false);
    EXPECT_TRUE(body.complete);
    EXPECT_TRUE(body.paints.empty()) << "type " << code;
  }
}

// Liner: the box's outline of each band, largest first.
std::vector<double> Box(const EpsPaint& p) {
  auto box = p.anchorBox();
  // Paints are recorded in device units, so dividing by ten brings the box back to the points the
  // tests are written in.
  for (double& v : box) v /= kU;
  return box;
}

void ExpectBox(const EpsPaint& p, std::vector<double> expected, const std::string& what) {
  const auto box = Box(p);
  // The size is asserted before the loop indexes the box. A failed ASSERT leaves only this helper,
  // and the calling test goes on.
  ASSERT_EQ(box.size(), 4u) << what;
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 0.01) << what << ", box value " << i;
}

TEST(LinerFill, BottomWithTwoGraduationsNestsThreeAreasEndingInTheEndColour) {
  auto block = FillDefaults(kLiner);
  PutWord(block, kTwoDirection, 12);
  // Two graduations give three bands of 60 / 3 = 20 points. The areas overlap, each painted over
  // the one before, so what stays visible of each is a 20 point strip. That is why the order from
  // largest to smallest matters.
  PutWord(block, kTwoGraduations, 2);
  PutRgb(block, kTwoStart, 1, 0, 0);
  PutRgb(block, kTwoEnd, 0, 0, 1);
  const auto areas = PaintsOf(RenderFillEps(kLiner, block, {0, 0, 90, 60}), "fl");
  ASSERT_EQ(areas.size(), 3u);
  ExpectBox(areas[0], {0, 0, 90, 60}, "the whole height");
  ExpectBox(areas[1], {0, 0, 90, 40}, "two thirds");
  ExpectBox(areas[2], {0, 0, 90, 20}, "one third");
  ExpectColor(areas[0], Rgb(1, 0, 0), "the top band");
  ExpectColor(areas[1], Rgb(0.5, 0, 0.5), "the middle band");
  ExpectColor(areas[2], Rgb(0, 0, 1), "the bottom band");
}

TEST(LinerFill, CentreHorizontalWithOneGraduationShowsStartEndStart) {
  auto block = FillDefaults(kLiner);
  // The direction is left at the type's default. A centred direction has 2G + 1 bands, here 3,
  // with the end colour in the middle and the start colour on both sides.
  PutWord(block, kTwoGraduations, 1);
  const auto areas = PaintsOf(RenderFillEps(kLiner, block, {0, 0, 90, 60}), "fl");
  ASSERT_EQ(areas.size(), 3u);
  ExpectBox(areas[2], {0, 0, 90, 20}, "the bottom band");
  ExpectColor(areas[0], Rgb(0, 0, 1), "the top band");
  ExpectColor(areas[1], Rgb(1, 1, 1), "the middle band");
  ExpectColor(areas[2], Rgb(0, 0, 1), "the bottom band");
}

// The smallest band lies along the start edge of its direction; unknown codes count as
// the type's default, Center Horizontal.
TEST(LinerFill, EveryEdgeDirectionGrowsFromItsEdge) {
  struct Case {
    uint16_t code;
    size_t bands;
    std::vector<double> smallest;
  };
  // With two graduations, edge directions have 3 bands and centred ones (13, 14) have 5. The
  // smallest area is one band: 60 / 3 = 20 or 60 / 5 = 12 high, 90 / 3 = 30 or 90 / 5 = 18 wide.
  const Case cases[] = {{12, 3, {0, 0, 90, 20}},  {13, 5, {0, 0, 90, 12}}, {14, 5, {0, 0, 18, 60}},
                        {0, 3, {0, 0, 30, 60}},   {2, 3, {60, 0, 90, 60}}, {11, 3, {0, 40, 90, 60}},
                        {99, 5, {0, 0, 90, 12}}};
  for (const Case& c : cases) {
    auto block = FillDefaults(kLiner);
    PutWord(block, kTwoDirection, c.code);
    PutWord(block, kTwoGraduations, 2);
    const auto areas = PaintsOf(RenderFillEps(kLiner, block, {0, 0, 90, 60}), "fl");
    ASSERT_EQ(areas.size(), c.bands) << "direction " << c.code;
    ExpectBox(areas.front(), {0, 0, 90, 60}, "the first band covers the box");
    ExpectBox(areas.back(), c.smallest, "direction " + std::to_string(c.code));
  }
}

TEST(LineFill, BottomLinesNarrowTowardTheNamedEdge) {
  auto block = FillDefaults(kLine);
  // Direction, widths and background switch keep their defaults, so the expected heights, the
  // widths from 6.0 to 1.0 and the single background fill also pin those defaults. The width step
  // is (6.0 - 1.0) / 2 = 2.5.
  PutWord(block, kBandedGraduations, 2);
  PutRgb(block, kBandedStart, 1, 0, 0);
  PutRgb(block, kBandedEnd, 0, 0, 1);
  const EpsBody body = RenderFillEps(kLine, block, {0, 0, 90, 60});
  const auto background = PaintsOf(body, "fl");
  ASSERT_EQ(background.size(), 1u);
  ExpectBox(background[0], {0, 0, 90, 60}, "the background");
  const auto lines = PaintsOf(body, "st");
  ASSERT_EQ(lines.size(), 3u);
  // k = 2, 1, 0: heights H, 2H/3, H/3; widths 6.0, 3.5, 1.0.
  const double heights[] = {60, 40, 20}, widths[] = {6.0, 3.5, 1.0};
  const std::vector<double> colors[] = {Rgb(1, 0, 0), Rgb(0.5, 0, 0.5), Rgb(0, 0, 1)};
  for (size_t i = 0; i < 3; ++i) {
    ExpectBox(lines[i], {0, heights[i], 90, heights[i]}, "line " + std::to_string(i));
    // Widths are read back as whole device units, so 3.5 points is compared as 35.
    EXPECT_EQ(lines[i].width, static_cast<int>(std::lround(widths[i] * kU))) << "line " << i;
    ExpectColor(lines[i], colors[i], "line");
  }
}

TEST(LineFill, CentreLineHasTheEndColourAndTheStartWidth) {
  auto block = FillDefaults(kLine);
  PutWord(block, kBandedDirection, 14);
  PutWord(block, kBandedGraduations, 1);
  PutWord(block, kBandedSwitch, 0);
  PutRgb(block, kBandedStart, 1, 0, 0);
  PutRgb(block, kBandedEnd, 0, 0, 1);
  const EpsBody body = RenderFillEps(kLine, block, {0, 0, 90, 60});
  EXPECT_TRUE(PaintsOf(body, "fl").empty()) << "no background with the switch off";
  const auto lines = PaintsOf(body, "st");
  ASSERT_EQ(lines.size(), 3u);
  // k = G: depth (G + 1) / (N + 1) of the width, the band of colour index 0.
  ExpectBox(lines[1], {90.0 * 2 / 3, 0, 90.0 * 2 / 3, 60}, "the centre line");
  ExpectColor(lines[1], Rgb(0, 0, 1), "the centre line");
  // Colours and widths run opposite ways here: the centre line is 6.0 points wide in the end
  // colour, the far edge 1.0 in the start colour.
  EXPECT_EQ(lines[1].width, 60);
  ExpectBox(lines[0], {90, 0, 90, 60}, "the far edge");
  ExpectColor(lines[0], Rgb(1, 0, 0), "the far edge");
  EXPECT_EQ(lines[0].width, 10);
}

TEST(CircleFill, RingsWidenFromStartToEndWidthOverTheBackground) {
  auto block = FillDefaults(kCircle);
  PutWord(block, kBandedGraduations, 4);
  PutReal(block, kBandedStartWidth, 1.0);
  PutReal(block, kBandedEndWidth, 3.0);
  const EpsBody body = RenderFillEps(kCircle, block, {0, 0, 80, 60});
  ASSERT_EQ(PaintsOf(body, "fl").size(), 1u) << "the background first";
  // The background has to come before the rings, or it would cover them.
  ASSERT_EQ(body.paints.front().op, "fl");
  const auto rings = PaintsOf(body, "st");
  // The box's half diagonal is hypot(80, 60) / 2 = 50, giving five rings.
  const auto radii = ExpectedRadii(50, 4);
  ASSERT_EQ(rings.size(), radii.size());
  for (size_t i = 0; i < rings.size(); ++i) {
    EXPECT_NEAR(rings[i].maxDistanceFrom(40 * kU, 30 * kU) / kU, radii[i], 0.01);
    // The width grows by (3.0 - 1.0) / 4 = 0.5 per ring going inward, from 1.0 on the outermost to
    // 3.0 on the innermost.
    EXPECT_EQ(rings[i].width, static_cast<int>(std::lround((1.0 + 0.5 * static_cast<double>(i)) * kU)));
  }
  PutWord(block, kBandedSwitch, 0);
  EXPECT_TRUE(PaintsOf(RenderFillEps(kCircle, block, {0, 0, 80, 60}), "fl").empty())
      << "with the switch off the box stays unpainted";
}

TEST(StarLiteFill, ThreeHundredSixtyRaysAreStrokedIn181And180) {
  auto block = FillDefaults(kStarLite);
  PutWord(block, kStarGraduations, 360);
  const EpsBody body = RenderFillEps(kStarLite, block, {0, 0, 80, 60});
  const auto batches = PaintsOf(body, "st");
  ASSERT_EQ(batches.size(), 2u);
  // Each ray begins with its own mt, so counting them counts rays: 181 + 180 = 361, one more than
  // the graduations because the first ray is drawn again at the end.
  EXPECT_EQ(batches[0].count("mt"), 181);
  EXPECT_EQ(batches[1].count("mt"), 180);
  for (const EpsPaint& batch : batches) {
    EXPECT_NEAR(batch.maxDistanceFrom(40 * kU, 30 * kU) / kU, 50, 0.01) << "each ray reaches the radius";
    EXPECT_EQ(batch.width, 10);
    EXPECT_EQ(batch.color, (std::vector<double>{1, 1, 0}));
  }
  const auto& last = batches[1].path;
  ASSERT_GE(last.size(), 2u);
  // The hub is at x = 40 and the radius is 50, so a ray at 0 degrees ends at x = 90.
  EXPECT_NEAR(last.back().points[0].x, 90 * kU, 0.01) << "the last ray repeats the first, at 0 degrees";
}

TEST(StarLiteFill, DefaultsDrawThirtySevenRaysInOneStroke) {
  const auto batches = PaintsOf(RenderFillEps(kStarLite, FillDefaults(kStarLite), {0, 0, 80, 60}), "st");
  ASSERT_EQ(batches.size(), 1u);
  // By the same rule of one repeated ray, 37 means a default of 36 graduations.
  EXPECT_EQ(batches[0].count("mt"), 37);
}

// Stored counts from files: 0 and -1 act as 1, 32,767 as the settings' largest; every
// type finishes (the test program's time limit) with that many passes.
TEST(GradedFills, StoredGraduationCountsAreClampedToTheSettingsRange) {
  struct Case {
    int code;
    size_t offset;
    uint16_t stored;
    const char* op;
    size_t paints;
  };
  // 0xFFFF is -1 as a signed word. The upper limit is 255 for the banded types, giving 255 + 1 =
  // 256 paints, or 2 * 255 + 1 = 511 for Liner's centred default. StarLite's limit is 360.
  const Case cases[] = {
      {kRadial, kTwoGraduations, 0, "fl", 1},        {kRadial, kTwoGraduations, 0xFFFF, "fl", 1},
      {kRadial, kTwoGraduations, 32767, "fl", 256},  {kLiner, kTwoGraduations, 0, "fl", 3},
      {kLiner, kTwoGraduations, 32767, "fl", 511},   {kCircle, kBandedGraduations, 0xFFFF, "st", 1},
      {kCircle, kBandedGraduations, 32767, "st", 256}, {kLine, kBandedGraduations, 32767, "st", 256},
      {kStarLite, kStarGraduations, 0, "st", 1},     {kStarLite, kStarGraduations, 32767, "st", 2},
  };
  for (const Case& c : cases) {
    auto block = FillDefaults(c.code);
    PutWord(block, c.offset, c.stored);
    const EpsBody body = RenderFillEps(c.code, block, {0, 0, 100, 100});
    EXPECT_EQ(PaintsOf(body, c.op).size(), c.paints) << "type " << c.code << ", stored " << c.stored;
    for (const EpsPaint& p : body.paints)
      for (double v : p.color) ASSERT_TRUE(std::isfinite(v) && v >= -1e-9 && v <= 1 + 1e-9) << "type " << c.code;
  }
  auto star = FillDefaults(kStarLite);
  PutWord(star, kStarGraduations, 32767);
  const auto rays = PaintsOf(RenderFillEps(kStarLite, star, {0, 0, 100, 100}), "st");
  // Two strokes alone do not show the clamped count, so the rays are added up: 360 + 1.
  EXPECT_EQ(rays[0].count("mt") + rays[1].count("mt"), 361);
}

TEST(GradedFills, UnknownPointDirectionsFallBackToTheCentre) {
  for (int code : {kCircle, kStarLite}) {
    auto block = FillDefaults(code);
    PutWord(block, code == kCircle ? kBandedDirection : kStarDirection, 0x7FFF);
    const auto strokes = PaintsOf(RenderFillEps(code, block, {0, 0, 100, 60}), "st");
    ASSERT_FALSE(strokes.empty()) << "type " << code;
    // The radius tells the centre from the other points: half the diagonal, 58.31, where an edge
    // or corner would start from 116.62.
    EXPECT_NEAR(strokes[0].maxDistanceFrom(50 * kU, 30 * kU) / kU, std::hypot(100, 60) / 2, 0.01) << "type " << code;
  }
}

// With the caller's state not saved, the renderer saves and restores it itself.
TEST(GradedFills, WithoutTheCallersSaveEachFillBracketsItsDrawing) {
  // Only the types that stroke are listed, since the check relies on the fill changing the line
  // width.
  for (int code : {kCircle, kLine, kStarLite}) {
    auto block = FillDefaults(code);
    double width = 0;
    const EpsBody own = RenderFillEps(code, block, {0, 0, 50, 50}, false, &width);
    EXPECT_DOUBLE_EQ(width, 0.3) << "type " << code << ": its own widths are gone";
    const EpsBody callers = RenderFillEps(code, block, {0, 0, 50, 50}, true, &width);
    // The width must still be changed here, which shows that the fill leaves restoring to a caller
    // that has saved the state.
    EXPECT_NE(width, 0.3) << "type " << code << ": the caller restores";
    EXPECT_EQ(own.paints.size(), callers.paints.size()) << "type " << code;
  }
}

// Rendering reads its block and never writes it.
TEST(GradedFills, RenderingLeavesTheBlockByteIdentical) {
  for (int code : {kRadial, kLiner, kCircle, kLine, kStarLite}) {
    auto block = FillDefaults(code);
    // A marker beyond the offsets these tests use, so that a renderer clearing or refilling the
    // rest of the block would be noticed too.
    block[400] = 0x5A;
    const auto before = block;
    RenderFillEps(code, block, {0, 0, 50, 50}, false);
    EXPECT_EQ(block, before) << "type " << code;
  }
}

}  // namespace
}  // namespace editor
