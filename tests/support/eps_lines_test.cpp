/*
 * Checks the EPS reader on short hand-written bodies with known results. Eps wraps each body in a
 * minimal prolog and trailer, and the tests then look at the paints, the counters and the unread
 * lines that ReadEpsBody returns.
 */
#include "support/eps_lines.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

std::string Eps(const std::string& body) {
  // The mt definition precedes the prolog's end line, so it must not show up in unread. A body has
  // to end with a line break, or "end" would join its last line.
  return "%!PS-Adobe-2.0 EPSF-1.2\r\n/mt {moveto} bind def\r\n%Vellix E-ColorHeader End\r\n" + body + "end\r\n";
}

TEST(EpsLines, EachPaintCarriesItsColourWidthAndPath) {
  const EpsBody body = ReadEpsBody(Eps("0 0 1 sr\r\n10 20 mt\r\n30.5 20 ln\r\ncp\r\nfl\r\n"
                                       "7 sl\r\n0.25 sg\r\n1 2 mt\r\n3 4 5 6 7 8 ct\r\nst\r\n"));
  ASSERT_TRUE(body.complete);
  ASSERT_EQ(body.paints.size(), 2u);
  const EpsPaint& fill = body.paints[0];
  EXPECT_EQ(fill.op, "fl");
  EXPECT_EQ(fill.colorOp, "sr");
  EXPECT_EQ(fill.color, (std::vector<double>{0, 0, 1}));
  ASSERT_EQ(fill.path.size(), 3u);
  EXPECT_DOUBLE_EQ(fill.path[1].points[0].x, 30.5);
  EXPECT_EQ(fill.count("cp"), 1);
  const EpsPaint& stroke = body.paints[1];
  EXPECT_EQ(stroke.width, 7);
  EXPECT_EQ(stroke.color, (std::vector<double>{0.25}));
  EXPECT_EQ(stroke.path.size(), 2u) << "the fill consumed its path";
  EXPECT_EQ(stroke.anchors().back().x, 7);
  // The box ends at 7 8, the end of the curve.
  EXPECT_EQ(stroke.anchorBox(), (std::vector<double>{1, 2, 7, 8}));
  EXPECT_TRUE(body.unread.empty());
}

TEST(EpsLines, SaveAndRestoreBringBackColourWidthAndClipLevel) {
  const EpsBody body = ReadEpsBody(Eps("2 sl\r\n1 0 0 sr\r\ngs\r\n0 0 mt\r\n9 0 ln\r\n9 9 ln\r\ncp\r\nzc\r\nnewpath\r\n"
                                       "5 sl\r\n0 1 0 sr\r\n0 0 mt\r\n4 4 ln\r\nst\r\ngr\r\n0 0 mt\r\n1 1 ln\r\nst\r\n"));
  ASSERT_EQ(body.paints.size(), 2u);
  EXPECT_EQ(body.paints[0].clipDepth, 1);
  EXPECT_EQ(body.paints[0].width, 5);
  // Without newpath the stroke would carry six elements: the four of the clip outline and its own
  // two.
  EXPECT_EQ(body.paints[0].path.size(), 2u) << "newpath dropped the clip's outline";
  EXPECT_EQ(body.paints[1].clipDepth, 0);
  // The 5 sl came after gs, so gr brings back the 2 set before it.
  EXPECT_EQ(body.paints[1].width, 2);
  EXPECT_EQ(body.paints[1].color, (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(body.saves, 1);
  EXPECT_EQ(body.restores, 1);
}

TEST(EpsLines, DistancesFromACentreUseTheOnCurvePoints) {
  // The anchors (13,10), (10,13) and (7,10) all lie 3 from the centre. The control point (13,12)
  // lies about 3.6 away and would raise the maximum if it counted.
  const EpsBody body = ReadEpsBody(Eps("13 10 mt\r\n13 12 12 13 10 13 ct\r\n7 10 ln\r\nfl\r\n"));
  ASSERT_EQ(body.paints.size(), 1u);
  EXPECT_DOUBLE_EQ(body.paints[0].maxDistanceFrom(10, 10), 3);
  EXPECT_DOUBLE_EQ(body.paints[0].minDistanceFrom(10, 10), 3);
}

TEST(EpsLines, LinesThatAreNotTheEnginesAreKeptAsUnread) {
  // One line for each ground of refusal: too many operands, an unknown operator, an operand that
  // is not a number.
  const EpsBody body = ReadEpsBody(Eps("1 2 3 mt\r\nfoo\r\n1 x sl\r\n"));
  EXPECT_EQ(body.unread, (std::vector<std::string>{"1 2 3 mt", "foo", "1 x sl"}));
  EXPECT_TRUE(body.paints.empty());
  EXPECT_FALSE(ReadEpsBody("10 20 mt\r\nfl\r\n").complete) << "no prolog, no body";
}

}  // namespace
}  // namespace testing_support
