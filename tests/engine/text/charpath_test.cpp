// Character outlines through VX_CHARPATH against FreeType's own outlines, and the
// widths of characters and strings.
#include <algorithm>
#include <cmath>
#include <string>

#include "text_fixture.h"

namespace text_test {
namespace {

// Builds character paths with VX_CHARPATH and compares them with outlines read from FreeType, then
// checks the widths and heights reported for strings. Tests that compare outlines first call
// selectAtGlyphUnits, so path coordinates, widths and FreeType's numbers share one unit. The
// fixture's outline() leaves its character and current point in the shared context, so a test that
// goes on to build another path must clear it first. Expected outlines away from the origin come
// from Shifted.
class CharPath : public TextTest {
 protected:
  // The outline of one character from the origin, alone in the path.
  std::vector<Contour> outline(unsigned char ch) {
    // Drops what an earlier call left; otherwise pathContours() would return the previous
    // characters as well.
    VX_NEWPATH(ctx_);
    VX_MOVETO(ctx_, 0, 0);
    // There is no terminating NUL: the length 1 passed to VX_CHARPATH bounds the text.
    const char text[1] = {static_cast<char>(ch)};
    VX_CHARPATH(ctx_, text, 1, 0);
    return pathContours();
  }
};

// Works on its own copy, so the caller's contours stay put. Control points move along with the
// ends, which keeps the curves' shape.
std::vector<Contour> Shifted(std::vector<Contour> contours, double dx, double dy) {
  const auto move = [&](testing_support::Pt& p) { p.x += dx, p.y += dy; };
  for (Contour& c : contours) {
    move(c.start);
    for (testing_support::Segment& s : c.segments) move(s.c1), move(s.c2), move(s.end);
  }
  return contours;
}

TEST_F(CharPath, OutlinesAgreeWithFreeTypesOwnForTwoFonts) {
  for (const char* font : {"DejaVu Sans", "Liberation Serif Bold Italic"}) {
    selectAtGlyphUnits(font);
    // The unsigned loop variable keeps the bytes above 0x7F positive, so 0xE9 reaches
    // FreeTypeOutline and the failure message as 233.
    for (const unsigned char ch : std::string("OAg&@Q8%i\xE9\x80\xDF")) {
      EXPECT_EQ(testing_support::CompareOutlines(outline(ch), FreeTypeOutline(font, ch), kOutlineTolerance), "")
          << font << " character " << int{ch};
    }
  }
}

TEST_F(CharPath, TheLetterOIsTwoClosedContoursOfCubics) {
  selectAtGlyphUnits("Liberation Sans");
  VX_MOVETO(ctx_, 0, 0);
  VX_CHARPATH(ctx_, "O", 1, 0);
  const std::vector<uint8_t> kinds = pathKinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), vx::kMoveTo), 2);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), vx::kClosePath), 2);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), vx::kLineTo), 0);
  EXPECT_GT(std::count(kinds.begin(), kinds.end(), vx::kCurveTo), 8);
}

TEST_F(CharPath, AnUnmappedCharacterDrawsTheMissingGlyph) {
  selectAtGlyphUnits("DejaVu Sans");
  const std::vector<Contour> missing = outline(0x81);
  EXPECT_FALSE(missing.empty());
  EXPECT_EQ(testing_support::CompareOutlines(missing, FreeTypeOutline("DejaVu Sans", 0x81), kOutlineTolerance), "");
}

TEST_F(CharPath, CharactersFollowOneAnotherFromTheCurrentPointAndMoveIt) {
  selectAtGlyphUnits("DejaVu Serif");
  // The scale does not show in the expected numbers: current point and contours are read back in
  // user space, so A starts at 100 and not at 50.
  VX_SCALE(ctx_, 0.5, 0.5, nullptr);
  VX_MOVETO(ctx_, 100, 40);
  VX_CHARPATH(ctx_, "AB", 2, 7);
  const double a = stringWidth("A"), ab = stringWidth("AB");
  EXPECT_EQ(currentPoint(), (vx::Point{100 + ab, 40}));
  std::vector<Contour> expected = Shifted(FreeTypeOutline("DejaVu Serif", 'A'), 100, 40);
  // Contours are compared in drawing order, so B's go after A's, starting where A's width ends.
  for (const Contour& c : Shifted(FreeTypeOutline("DejaVu Serif", 'B'), 100 + a, 40)) expected.push_back(c);
  EXPECT_EQ(testing_support::CompareOutlines(pathContours(), expected, kOutlineTolerance), "");
}

TEST_F(CharPath, BlanksAddOnlyAMoveToThePointAfterThem) {
  selectAtGlyphUnits("DejaVu Sans");
  VX_MOVETO(ctx_, 10, 20);
  VX_CHARPATH(ctx_, "   ", 3, 0);
  const double blanks = stringWidth("   ");
  EXPECT_GT(blanks, 0);
  // Three blanks leave a single move, and it has replaced the one to (10, 20).
  EXPECT_EQ(pathKinds(), (std::vector<uint8_t>{vx::kMoveTo}));
  EXPECT_EQ(currentPoint(), (vx::Point{10 + blanks, 20}));
  double llx = 0, lly = 0, urx = 0, ury = 0;
  VX_PATHBBOX(ctx_, &llx, &lly, &urx, &ury);
  EXPECT_EQ(llx, 10 + blanks) << "the move lies at the current point";
  EXPECT_EQ(lly, 20);
}

TEST_F(CharPath, ATrailingMoveGivesWayToTheCharactersAndEarlierElementsStay) {
  selectAtGlyphUnits("DejaVu Sans");
  VX_MOVETO(ctx_, 0, 0);
  VX_LINETO(ctx_, 50, 0);
  VX_MOVETO(ctx_, 300, 300);
  VX_CHARPATH(ctx_, "l", 1, 0);
  const std::vector<uint8_t> kinds = pathKinds();
  // Stops the test here if the path is too short for the indexing below.
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], vx::kMoveTo);
  EXPECT_EQ(kinds[1], vx::kLineTo);
  EXPECT_EQ(kinds[2], vx::kMoveTo);
  EXPECT_EQ(kinds.back(), vx::kClosePath);
  // One move starts the line and one starts the letter; a third would be the move to (300, 300)
  // left in place.
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), vx::kMoveTo), 2);
}

TEST_F(CharPath, NothingHappensWithoutACurrentPoint) {
  VX_CHARPATH(ctx_, "A", 1, 0);
  EXPECT_TRUE(pathKinds().empty());
  EXPECT_FALSE(path().hasCurrentPoint());
}

TEST_F(CharPath, TheFontMatrixTranslationMovesOutlinesButNotWidths) {
  selectAtGlyphUnits("DejaVu Sans");
  const double plain = stringWidth("H");
  const std::vector<Contour> at0 = outline('H');
  VX_MAKEFONT(ctx_, 1, 0, 0, 1, 500, 30, nullptr);
  EXPECT_EQ(stringWidth("H"), plain);
  EXPECT_EQ(fastWidth("H"), plain);
  // outline('H') above left its path in the context, and only the translated H may be measured.
  VX_NEWPATH(ctx_);
  VX_MOVETO(ctx_, 0, 0);
  VX_CHARPATH(ctx_, "H", 1, 0);
  EXPECT_EQ(currentPoint(), (vx::Point{plain, 0}));
  const std::vector<Contour> moved = pathContours();
  ASSERT_EQ(moved.size(), at0.size());
  EXPECT_DOUBLE_EQ(moved[0].start.x, at0[0].start.x + 500);
  EXPECT_DOUBLE_EQ(moved[0].start.y, at0[0].start.y + 30);
}

TEST_F(CharPath, AStringIsAsWideAsItsCharactersInWholeGlyphUnits) {
  for (const char* font : {"DejaVu Sans", "Liberation Serif Italic"}) {
    selectAtGlyphUnits(font);
    // Pairs such as AV and Wa would come out narrower than their sum if kerning were applied to
    // the string.
    const std::string text = "Typography, AV Wa \xE9t\xE9!";
    double sum = 0;
    for (const char ch : text) {
      const double w = stringWidth(std::string(1, ch));
      EXPECT_EQ(w, std::round(w)) << font << " " << ch;
      sum += w;
    }
    EXPECT_EQ(stringWidth(text), sum) << font;
    EXPECT_EQ(fastWidth(text), sum) << font;
  }
}

TEST_F(CharPath, WidthsDoNotWrapAt16Bits) {
  selectAtGlyphUnits("DejaVu Sans Mono");
  const std::string text(200, 'W');
  const double one = stringWidth("W");
  // Proves that the sum leaves the 16-bit range, which takes at least 328 units per character: 200
  // * 328 = 65600.
  EXPECT_GT(200 * one, 65536);
  EXPECT_EQ(fastWidth(text), 200 * one);
  EXPECT_EQ(stringWidth(text), 200 * one);
  double w = 0, h = 0;
  VX_FASTSTRINGWIDTHHEIGHT(ctx_, text.data(), static_cast<int16_t>(text.size()), &w, &h);
  EXPECT_EQ(w, 200 * one);
  EXPECT_GT(h, 1000) << "the cell height";
}

TEST_F(CharPath, StringHeightSpansTheCharactersOutlines) {
  selectAtGlyphUnits("DejaVu Sans");
  double w = 0, hx = 0, hp = 0, hxp = 0;
  VX_STRINGWIDTH(ctx_, "x", 1, &w, &hx);
  VX_STRINGWIDTH(ctx_, "p", 1, &w, &hp);
  VX_STRINGWIDTH(ctx_, "xp", 2, &w, &hxp);
  EXPECT_GT(hx, 400);
  EXPECT_GT(hp, hx) << "the descender";
  EXPECT_NEAR(hxp, hp, 1) << "p spans x's height and its descender";
  EXPECT_TRUE(pathKinds().empty()) << "the path is left alone";
}

TEST_F(CharPath, StringWidthLeavesEverythingWhenTheStateCannotBeSaved) {
  // The 31 saves take the context from level 1 to 32, where the save that VX_STRINGWIDTH needs
  // fails.
  for (int level = 1; level < 32; ++level) ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  // No measurement gives -7, so finding it afterwards shows that the outputs were not written, not
  // even with zero.
  double w = -7, h = -7;
  VX_STRINGWIDTH(ctx_, "AB", 2, &w, &h);
  EXPECT_EQ(w, -7);
  EXPECT_EQ(h, -7);
  EXPECT_EQ(context().Level, 32);
}

}  // namespace
}  // namespace text_test
