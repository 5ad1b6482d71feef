// The Double, Radial and Alternate strokes read back from their EPS: pass widths and
// colours against the stepping rule, worked out here.
#include <gtest/gtest.h>

#include <cmath>

#include "fills/eps_renderer.h"

namespace editor {
namespace {

using namespace testing;
using testing_support::EpsBody;
using testing_support::PaintsOf;

// The first line holds the stroke type codes, the second the byte offsets at which the tests
// change a field of the stroke's block.
constexpr int kDouble = 2, kRadial = 3, kAlternate = 4;
constexpr size_t kFirstColor = 8, kSecondColor = 42, kBandWidth = 70, kGraduations = 76;

// The widths are in painting order, so a comparison also checks which pass lies on top.
std::vector<int> Widths(const EpsBody& body) {
  std::vector<int> widths;
  for (const auto& p : PaintsOf(body, "st")) widths.push_back(p.width);
  return widths;
}

// Device widths of W, W - step / 2, then a step less each time, down to 0.
std::vector<int> ExpectedWidths(double w, int g) {
  std::vector<int> widths{static_cast<int>(std::lround(w * kDeviceUnitsPerPoint))};
  // Only the first step is halved. For w = 9 and g = 9 the step is 1, giving 9, 8.5, 7.5 and so on
  // down to 0.5; the next would be -0.5 and ends the loop. That makes g + 1 passes.
  for (int i = 1; w - (i - 0.5) * (w / g) >= -1e-9; ++i)
    widths.push_back(static_cast<int>(std::lround((w - (i - 0.5) * (w / g)) * kDeviceUnitsPerPoint)));
  return widths;
}

TEST(RadialStroke, TenPassesFromNineDownToAHalfShadingWhiteToBlack) {
  const EpsBody body = RenderStrokeEps(kRadial, StrokeDefaults(kRadial), true);
  const auto passes = PaintsOf(body, "st");
  EXPECT_EQ(Widths(body), ExpectedWidths(9, 9));
  // The same widths written out, so that a mistake in ExpectedWidths cannot hide one in the
  // renderer.
  EXPECT_EQ(Widths(body), (std::vector<int>{90, 85, 75, 65, 55, 45, 35, 25, 15, 5}));
  for (size_t i = 0; i < passes.size(); ++i) {
    // Ten passes have nine steps between them, so dividing by 9 gives exactly 1 (white) for the
    // first and 0 (black) for the last.
    const double t = 1 - static_cast<double>(i) / 9;
    ExpectColor(passes[i], Rgb(t, t, t), "pass");
    EXPECT_EQ(passes[i].count("mt"), 1) << "every pass strokes the same kept path";
  }
}

// The widths are spelled out here because the half step in ExpectedWidths would give 45, not 0,
// for the second pass.
TEST(RadialStroke, OneGraduationIsTheFullWidthThenWidthZeroInTheEndColour) {
  auto block = StrokeDefaults(kRadial);
  PutWord(block, kGraduations, 1);
  const auto passes = PaintsOf(RenderStrokeEps(kRadial, block, true), "st");
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].width, 90);
  EXPECT_EQ(passes[1].width, 0);
  ExpectColor(passes[1], Rgb(0, 0, 0), "the last pass");
}

TEST(AlternateStroke, FivePassesAlternateFirstAlternate) {
  auto block = StrokeDefaults(kAlternate);
  // Red and blue replace the defaults so that the two colours cannot be confused.
  PutRgb(block, kFirstColor, 1, 0, 0);
  PutRgb(block, kSecondColor, 0, 0, 1);
  const EpsBody body = RenderStrokeEps(kAlternate, block, true);
  EXPECT_EQ(Widths(body), (std::vector<int>{160, 140, 100, 60, 20}));
  const auto passes = PaintsOf(body, "st");
  ASSERT_EQ(passes.size(), 5u);
  // The second colour, blue, takes the even passes. With five passes it is both the widest, at the
  // outer edge, and the narrowest, in the middle.
  for (size_t i = 0; i < passes.size(); ++i) ExpectColor(passes[i], i % 2 == 0 ? Rgb(0, 0, 1) : Rgb(1, 0, 0), "pass");
}

// The order is what makes both visible: painted last, the 70 wide line would cover the 30 wide
// one.
TEST(DoubleStroke, TheWideBottomLineFirstThenTheTopLine) {
  const auto lines = PaintsOf(RenderStrokeEps(kDouble, StrokeDefaults(kDouble), true), "st");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].width, 70);
  ExpectColor(lines[0], Rgb(0.5, 0.5, 0.5), "the bottom line");
  EXPECT_EQ(lines[1].width, 30);
  ExpectColor(lines[1], Rgb(0.75, 0.75, 0.75), "the top line");
}

// What is left of the path for a following stroke.
TEST(GradedStrokes, TheConsumeFlagDecidesWhetherThePathIsLeft) {
  // The third argument is the consume flag and the fourth adds a plain stroke afterwards. If the
  // path was consumed, that stroke has nothing to paint and the count stays the same; if it was
  // left, there is one more.
  for (int code : {kDouble, kRadial, kAlternate}) {
    const auto block = StrokeDefaults(code);
    const size_t drawn = PaintsOf(RenderStrokeEps(code, block, true), "st").size();
    EXPECT_EQ(PaintsOf(RenderStrokeEps(code, block, true, true), "st").size(), drawn) << "type " << code;
    EXPECT_EQ(PaintsOf(RenderStrokeEps(code, block, false, true), "st").size(), drawn + 1) << "type " << code;
  }
}

TEST(GradedStrokes, AVanishingWidthDrawsNothingAndKeepsThePath) {
  for (int code : {kRadial, kAlternate}) {
    auto block = StrokeDefaults(code);
    // Consume is set in the call below, yet the following stroke still paints: a width of 0 skips
    // the passes and the consuming alike.
    PutReal(block, kBandWidth, 0);
    const auto lines = PaintsOf(RenderStrokeEps(code, block, true, true), "st");
    ASSERT_EQ(lines.size(), 1u) << "type " << code << ": only the following stroke";
    EXPECT_EQ(lines[0].width, 1);
  }
}

TEST(GradedStrokes, StoredGraduationCountsAreClampedToTheSettingsRange) {
  struct Case {
    uint16_t stored;
    size_t passes;
  };
  // A count of g gives g + 1 passes, so 2 passes mean a count of 1 and 256 mean 255. 0xFFFF ends
  // at the low limit, as -1 in a signed 16-bit word would, and not at the high one.
  for (const Case c : {Case{0, 2}, Case{0xFFFF, 2}, Case{32767, 256}}) {
    for (int code : {kRadial, kAlternate}) {
      auto block = StrokeDefaults(code);
      PutWord(block, kGraduations, c.stored);
      const EpsBody body = RenderStrokeEps(code, block, true);
      EXPECT_EQ(PaintsOf(body, "st").size(), c.passes) << "type " << code << ", stored " << c.stored;
      for (const auto& p : body.paints)
        for (double v : p.color) ASSERT_TRUE(std::isfinite(v)) << "type " << code;
    }
  }
}

TEST(GradedStrokes, RenderingLeavesTheBlockByteIdentical) {
  for (int code : {kDouble, kRadial, kAlternate}) {
    auto block = StrokeDefaults(code);
    // A mark at a byte that no offset named above points to, so the comparison also notices a
    // change outside those fields.
    block[300] = 0xA5;
    const auto before = block;
    RenderStrokeEps(code, block, true);
    EXPECT_EQ(block, before) << "type " << code;
  }
}

}  // namespace
}  // namespace editor
