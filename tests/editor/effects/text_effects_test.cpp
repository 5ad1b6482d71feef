// Headline and DropShadow: where the glyphs go along the path, what each glyph is
// painted with under the clipping option, and which glyphs are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effect_objects.h"
#include "framework/block_fields.h"
#include "render/object_render.h"
#include "support/eps_lines.h"
#include "support/temp_folder.h"
#include "test_objects.h"
#include "vxcore.h"

namespace editor {
namespace {

using testing::EffectObject;
using testing::Polyline;
using testing_support::EpsBody;

constexpr int kHeadline = 1, kDropShadow = 2;
// Fill and stroke types are numbered separately, so 1 is a solid fill or a single stroke depending
// on where it is used. In both, 0 means none.
constexpr int kSolid = 1, kRadial = 2, kSingle = 1, kDouble = 2;

// The advance of every character once the text is fitted to length.
std::vector<double> FittedAdvances(const std::string& text, double length) {
  // Works out the widths apart from the effect, in a context of its own: the font is scaled until
  // the whole text is as long as asked, then each character is measured in that size. The widths
  // add up to length. If the library does not start, the result is empty.
  int16_t ctx = 0;
  std::vector<double> widths;
  if (VX_START(&ctx) != 0) return widths;
  double size = 0;
  VX_SCALEFONTTOFIT(ctx, text.data(), static_cast<int16_t>(text.size()), testing::kEffectFont,
                    static_cast<int16_t>(std::string(testing::kEffectFont).size()), length, &size);
  for (char c : text) {
    double w = 0;
    VX_FASTSTRINGWIDTH(ctx, &c, 1, &w);
    widths.push_back(w);
  }
  VX_QUIT(&ctx);
  return widths;
}

struct Line {
  const char* name;
  Point from, to;
};
// The lines cover both axes at once, a run from right to left, and a purely vertical run with no x
// component.
constexpr Line kLines[] = {
    {"rising", {12.5, 20.25}, {147.75, 103.5}},
    {"falling backwards", {150, 110}, {10, 15}},
    {"vertical", {80, 5}, {80, 115}},
};

double Length(const Line& line) { return std::hypot(line.to.x - line.from.x, line.to.y - line.from.y); }

// Gives the point at distance d from the start of the line, which must have some length because it
// is divided by. On the vertical line, which is 110 long, d = 55 gives (80, 60).
PagePoint Along(const Line& line, double d) {
  const double l = Length(line);
  return {line.from.x + (line.to.x - line.from.x) * d / l, line.from.y + (line.to.y - line.from.y) * d / l};
}

// There is no fill and a single stroke, so something is painted for each glyph without a fill
// complicating matters.
ObjectRecord HeadlineOn(const Line& line, const std::string& text) {
  return EffectObject(kHeadline, Polyline({line.from, line.to}, false), text, 0, kSingle);
}

TEST(Headline, OneCharacterIsScaledToTheLineAndCentredOnIt) {
  for (const Line& line : kLines) {
    // The last argument asks the probe to measure a 'W' in the font in force at the glyph. As the
    // text is that same letter, its width has to equal the length of the line.
    const auto run = testing::ProbeEffect(HeadlineOn(line, "W"), false, 'W');
    ASSERT_EQ(run.glyphs.size(), 1u) << line.name;
    const auto& glyph = run.glyphs[0];
    const PagePoint middle = Along(line, Length(line) / 2);
    EXPECT_NEAR(glyph.origin.x, middle.x, 1e-9) << line.name;
    EXPECT_NEAR(glyph.origin.y, middle.y, 1e-9) << line.name;
    EXPECT_NEAR(glyph.probeWidth, Length(line), 1e-9 * Length(line)) << line.name;
    // The baseline runs along the line, one unit per unit.
    EXPECT_NEAR(glyph.xAxis.x, (line.to.x - line.from.x) / Length(line), 1e-9) << line.name;
    EXPECT_NEAR(glyph.xAxis.y, (line.to.y - line.from.y) / Length(line), 1e-9) << line.name;
  }
}

TEST(Headline, GlyphCentresLieOnTheLineSpacedByTheirHalfWidths) {
  const std::string text = "Wide glyphs, thin ones: il.";
  for (const Line& line : kLines) {
    const auto run = testing::ProbeEffect(HeadlineOn(line, text), false);
    const auto widths = FittedAdvances(text, Length(line));
    ASSERT_EQ(run.glyphs.size(), text.size()) << line.name;
    // A glyph's origin is its centre, so the first lies half its width along the line and each
    // next one is half of both neighbours' widths further. Widths of 10 and 4 would put the
    // centres at 5 and 12.
    double centre = widths[0] / 2;
    for (size_t i = 0; i < text.size(); ++i) {
      const PagePoint expected = Along(line, centre);
      EXPECT_NEAR(run.glyphs[i].origin.x, expected.x, 1e-9) << line.name << " glyph " << i;
      EXPECT_NEAR(run.glyphs[i].origin.y, expected.y, 1e-9) << line.name << " glyph " << i;
      // The last glyph has no right neighbour, and centre must stay on it for the check of the
      // line's end below.
      if (i + 1 < text.size()) centre += (widths[i] + widths[i + 1]) / 2;
    }
    // The last glyph ends where the line ends.
    EXPECT_NEAR(centre + widths.back() / 2, Length(line), 1e-9) << line.name;
  }
}

TEST(Headline, ClosedPathCarriesTheTextOnceRoundFromItsFirstPoint) {
  const std::string text = "Round and round";
  const ObjectRecord object = EffectObject(kHeadline, testing::Circle({80, 60}, 40), text, 0, kSingle);
  const auto run = testing::ProbeEffect(object, false);
  ASSERT_EQ(run.glyphs.size(), text.size());
  for (const auto& glyph : run.glyphs) EXPECT_NEAR(std::hypot(glyph.origin.x - 80, glyph.origin.y - 60), 40, 0.5);  // as flattened
  // The circle starts at its rightmost point and runs counter-clockwise.
  EXPECT_GT(run.glyphs.front().origin.x, 110);
  // The path starts at (120, 60). Running counter-clockwise, the first glyph sits just above that
  // point and the last just below it, so these four checks settle both the start and the
  // direction.
  EXPECT_GT(run.glyphs.front().origin.y, 60);
  EXPECT_GT(run.glyphs.back().origin.x, 110);
  EXPECT_LT(run.glyphs.back().origin.y, 60);
}

TEST(Headline, NothingToSetGivesNoGlyphsAndThePathsBox) {
  struct Case {
    const char* name;
    ObjectRecord object;
  };
  ObjectRecord unpainted = HeadlineOn(kLines[0], "Text");
  // HeadlineOn gives no fill, so removing the stroke leaves the object with text but nothing to
  // paint it with.
  unpainted.strokeType = 0;
  const Case cases[] = {
      {"empty text", HeadlineOn(kLines[0], "")},
      {"a path of no length", EffectObject(kHeadline, Polyline({{40, 30}, {40, 30}}, false), "Text", 0, kSingle)},
  };
  for (const Case& c : cases) {
    const auto run = testing::ProbeEffect(c.object, false);
    // Without glyphs the box must still be that of the path, so its left edge is compared with the
    // path's first point, which is the leftmost in both cases. Taking the smaller side makes the
    // order of left and right irrelevant.
    EXPECT_TRUE(run.glyphs.empty()) << c.name;
    // The device box of the line: y grows downwards on the bitmap.
    EXPECT_NEAR(std::min(run.stringBox.left, run.stringBox.right), c.object.path.segment(1).p1.x, 1) << c.name;
  }
  // Neither fill nor stroke: nothing painted.
  testing_support::TempFolder folder;
  ASSERT_TRUE(testing::WriteObjectsEps({unpainted}, folder.file("none.eps")));
  EXPECT_TRUE(testing_support::ReadEpsFile(folder.file("none.eps")).paints.empty());
}

// Tests against the upright rectangle around the four corners, with a margin of 1e-6 for rounding.
// A slanted box therefore counts with its whole horizontal and vertical extent.
bool Contains(const BoxCorners& box, PagePoint p) {
  double minX = box[0].x, maxX = box[0].x, minY = box[0].y, maxY = box[0].y;
  for (const PagePoint& c : box) minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minY = std::min(minY, c.y),
                                 maxY = std::max(maxY, c.y);
  return p.x >= minX - 1e-6 && p.x <= maxX + 1e-6 && p.y >= minY - 1e-6 && p.y <= maxY + 1e-6;
}

// Returns the largest difference in any coordinate, comparing corner with corner by index. Near
// zero means the same box with its corners in the same order.
double Spread(const BoxCorners& a, const BoxCorners& b) {
  double most = 0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max({most, std::fabs(a[i].x - b[i].x), std::fabs(a[i].y - b[i].y)});
  return most;
}

TEST(Headline, ClipToStringLaysOneBoxOverTheWholeStringClipToCharOnePerGlyph) {
  const std::string text = "Strings";
  ObjectRecord object = HeadlineOn(kLines[0], text);
  // Byte 4 of the effect block chooses the clipping: 0 for the whole string, 1 for each character.
  WriteByte(object.effect, 4, 0);  // Clip To String
  const auto string = testing::ProbeEffect(object, true);
  // The measuring pass draws nothing: one fill and one stroke per glyph.
  ASSERT_EQ(string.glyphs.size(), text.size());
  ASSERT_EQ(string.fillCorners.size(), text.size());
  for (const auto& glyph : string.glyphs) {
    // All glyphs must share the first fill's box, which also has to reach every other glyph's
    // origin. Comparing only sizes would miss a box that moves along with the glyph.
    EXPECT_LT(Spread(glyph.corners, string.fillCorners[0]), 1e-6);
    EXPECT_TRUE(Contains(glyph.corners, glyph.origin));
    for (const auto& other : string.glyphs) EXPECT_TRUE(Contains(glyph.corners, other.origin));
  }
  WriteByte(object.effect, 4, 1);  // Clip To Char
  const auto chars = testing::ProbeEffect(object, true);
  ASSERT_EQ(chars.fillCorners.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    EXPECT_TRUE(Contains(chars.glyphs[i].corners, chars.glyphs[i].origin)) << i;
    if (i > 0) {
      // A box of its own must not reach back to the first glyph, which is what separates this mode
      // from the one above.
      EXPECT_FALSE(Contains(chars.glyphs[i].corners, chars.glyphs[0].origin)) << i;
    }
  }
}

TEST(Headline, GlyphsOutsideTheClipAreSkippedUnlessPrinting) {
  struct Case {
    const char* name;
    Line line;
  };
  // 65,600 device units wrap to 64 in 16 bits: inside the page.
  const Case cases[] = {{"beyond the right edge", {"", {200, 60}, {300, 60}}},
                        {"where 16 bits wrap", {"", {65600, 60}, {65700, 60}}},
                        {"below the page", {"", {10, -400}, {150, -400}}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(testing::ProbeEffect(HeadlineOn(c.line, "Off"), false).glyphs.empty()) << c.name;
    // The same object is probed as if printing, where nothing is skipped and all three letters of
    // "Off" come through.
    EXPECT_EQ(testing::ProbeEffect(HeadlineOn(c.line, "Off"), false, 'W', true).glyphs.size(), 3u) << c.name;
  }
  // Half on the page: only the glyphs that meet it.
  const auto half = testing::ProbeEffect(HeadlineOn({"", {100, 60}, {220, 60}}, "Half"), false);
  EXPECT_EQ(half.glyphs.size(), 2u);
}

// Renders one object to a temporary file and parses it before the folder goes away. A failed write
// gives an empty body, so callers comparing operators see no paints.
EpsBody EffectEps(const ObjectRecord& object) {
  testing_support::TempFolder folder;
  const std::string path = folder.file("effect.eps");
  if (!testing::WriteObjectsEps({object}, path)) return {};
  return testing_support::ReadEpsFile(path);
}

// Joins the painting operators in file order, so a comparison checks the sequence as well as the
// number: a fill followed by a stroke is "fl st".
std::string Ops(const EpsBody& body) {
  std::string ops;
  for (const auto& paint : body.paints) ops += (ops.empty() ? "" : " ") + paint.op;
  return ops;
}

TEST(Headline, EachGlyphIsPaintedAsTheFillAndStrokeCombinationSays) {
  struct Case {
    int fill, stroke;
    const char* ops;  // the painting operators of one glyph "I"
  };
  // The radial fill paints its discs inside the glyph (Clip To Char), 4 graduations.
  const Case cases[] = {
      {0, kSingle, "st"},
      {kSolid, kSingle, "fl st"},
      {kSolid, 0, "fl"},
      {0, kDouble, "st st"},
      {kSolid, kDouble, "fl st st"},
      {kRadial, kDouble, "fl fl fl fl fl st st"},
      {kRadial, 0, "fl fl fl fl fl"},
      {kRadial, kSingle, "fl fl fl fl fl st"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    ObjectRecord object = EffectObject(kHeadline, Polyline({{20, 60}, {40, 60}}, false), "I", c.fill, c.stroke);
    // Word 58 of the fill block is the number of graduations. Setting it to 4 keeps the list
    // short: the radial fill then paints five times. Strokes always come after the fills, two of
    // them for a double stroke.
    if (c.fill == kRadial) WriteWord(object.fill, 58, 4);
    EXPECT_EQ(Ops(EffectEps(object)), c.ops) << "fill " << c.fill << " stroke " << c.stroke;
  }
}

TEST(DropShadow, EachGlyphFollowsItsOwnBlackShadowMovedByTheOffsets) {
  ObjectRecord object = EffectObject(kDropShadow, Polyline({{20, 60}, {140, 60}}, false), "ab", kSolid, 0);
  // For this effect, the two reals from 597 on are the shadow's offsets, here 6 to the right and 4
  // down.
  WriteReal(object.effect, 597, 6);
  WriteReal(object.effect, 603, -4);
  const EpsBody body = EffectEps(object);
  ASSERT_EQ(Ops(body), "fl fl fl fl");
  for (size_t glyph = 0; glyph < 2; ++glyph) {
    // Paints alternate between shadow and letter: 0 and 1 belong to "a", 2 and 3 to "b". A letter
    // thus covers its own shadow, while the shadow of "b" is painted after the letter "a".
    const auto& shadow = body.paints[2 * glyph];
    const auto& letter = body.paints[2 * glyph + 1];
    EXPECT_EQ(shadow.colorOp, "sg");
    EXPECT_EQ(shadow.color, std::vector<double>{0});
    EXPECT_EQ(letter.colorOp, "sr");
    const auto s = shadow.anchorBox(), l = letter.anchorBox();
    // Both boxes must have their four numbers before the lines below index them.
    ASSERT_EQ(s.size(), 4u);
    ASSERT_EQ(l.size(), 4u);
    // EPS units: one per point, y up.
    EXPECT_NEAR(s[0] - l[0], 6, 0.01) << glyph;
    EXPECT_NEAR(s[1] - l[1], -4, 0.01) << glyph;
  }
}

TEST(DropShadow, WireframeOutlinesShadowsWithHairlinesAndGlyphsWithTheSingleStroke) {
  const ObjectRecord object = EffectObject(kDropShadow, Polyline({{20, 60}, {140, 60}}, false), "ab", kSolid, 0);
  testing_support::TempFolder folder;
  const std::string path = folder.file("wire.eps");
  int16_t ctx = 0;
  ASSERT_EQ(VX_START(&ctx), 0);
  const IntRect bounds{0, 0, testing::kPageWidth, testing::kPageHeight};
  VX_AUTOSETUP(ctx, plat::HWND{}, plat::HDC{}, 0, 0, 1, &bounds, 0, 0);
  // The order matters: the page is set up before the EPS output opens, drawing happens while it is
  // open, and the file is read only after the output has been ended.
  ASSERT_EQ(VX_OUTPUTEPSFILE(ctx, path.c_str(), 0, 0, 0, bounds.right, bounds.top, nullptr, nullptr, nullptr, 2), 0);
  MarkSetup marks{};
  // The view matrix is made the identity because a zeroed one would collapse every point it is
  // applied to.
  VX_IDENTMATRIX(&marks.view);
  RenderWireframe(RenderTarget{ctx, plat::HDC{}}, object, marks, WireframeStrokeBlock());
  VX_ENDEPSOUTPUT(ctx, 1, 0);
  VX_QUIT(&ctx);
  const auto strokes = testing_support::PaintsOf(testing_support::ReadEpsFile(path), "st");
  ASSERT_GE(strokes.size(), 4u);
  // Strokes alternate as the fills do in the test above: even ones are shadows with width 0, odd
  // ones are glyphs with width 1. Strokes after the first four are not checked.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(strokes[i].width, i % 2 == 0 ? 0 : 1) << i;
}

}  // namespace
}  // namespace editor
