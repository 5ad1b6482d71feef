// The show operators on the device: what they paint, where they leave the current
// point, the spacing variants, kerning through VX_KSHOW and outlined characters.
#include <string>
#include <utility>
#include <vector>

#include "text_fixture.h"

namespace text_test {
namespace {

constexpr double kSize = 60;
constexpr int kWidth = 240;
constexpr int kHeight = 100;

// Each test paints canvas_ with the operator it examines and expected_ by a simpler route, then
// demands equal pixels. Both canvases have the size given to drawOn, so one mapping serves both.
class Show : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    drawOn(kWidth, kHeight);
    select("DejaVu Sans");
    // Multiplies the size of the font just selected, so it has to follow select, and a further
    // VX_SCALEFONT in a test compounds with it.
    VX_SCALEFONT(ctx_, kSize);
  }

  // Paints the characters one at a time with VX_CHARPATH and VX_FILL, each at its point.
  void fillEach(const Canvas& canvas, const std::vector<std::pair<char, vx::Point>>& placed) {
    for (const auto& [ch, at] : placed) {
      VX_MOVETO(ctx_, at.x, at.y);
      VX_CHARPATH(ctx_, &ch, 1, 0);
      VX_FILL(ctx_, canvas.dc());
    }
  }
  double advance(char ch) { return stringWidth(std::string(1, ch)); }

  Canvas canvas_{kWidth, kHeight};
  Canvas expected_{kWidth, kHeight};
};

TEST_F(Show, PaintsEachCharacterAsItsFilledOutlineAndMovesOnlyTheCurrentPoint) {
  VX_MOVETO(ctx_, 10, 30);
  VX_SHOW(ctx_, canvas_.dc(), "Hg", 2);
  // Compared exactly: the pen must advance by the very width that VX_STRINGWIDTH reports, and y
  // must not change.
  EXPECT_EQ(currentPoint(), (vx::Point{10 + stringWidth("Hg"), 30}));
  EXPECT_EQ(pathKinds(), (std::vector<uint8_t>{vx::kMoveTo})) << "the path before the call stays";
  EXPECT_EQ(context().Level, 1);
  // The show left its moveto in the path, so the reference starts from an empty one.
  VX_NEWPATH(ctx_);
  fillEach(expected_, {{'H', {10, 30}}, {'g', {10 + advance('H'), 30}}});
  // Guards the comparison below, which two blank canvases would pass as well.
  EXPECT_GT(Inked(canvas_), 500);
  EXPECT_EQ(Differences(canvas_, expected_), 0);
}

TEST_F(Show, ConsecutiveShowsContinueWhereTheLastEnded) {
  VX_MOVETO(ctx_, 10, 30);
  VX_SHOW(ctx_, canvas_.dc(), "H", 1);
  VX_SHOW(ctx_, canvas_.dc(), "g", 1);
  VX_NEWPATH(ctx_);
  VX_MOVETO(ctx_, 10, 30);
  VX_SHOW(ctx_, expected_.dc(), "Hg", 2);
  EXPECT_EQ(Differences(canvas_, expected_), 0);
}

TEST_F(Show, TextTakesTheCurrentColour) {
  VX_SETRGBCOLOR(ctx_, 255, 0, 0, 1);
  VX_MOVETO(ctx_, 10, 30);
  VX_SHOW(ctx_, canvas_.dc(), "W", 1);
  int red = 0;
  for (const plat::Pixel p : Pixels(canvas_)) {
    if (p == 0xFFFFFF) continue;
    // Every pixel that is not white must be pure red, so blended edge pixels would fail here.
    EXPECT_EQ(p, 0xFF0000u);
    red += p == 0xFF0000;
  }
  EXPECT_GT(red, 300);
}

TEST_F(Show, AshowSpacesOnlyBetweenCharacters) {
  VX_MOVETO(ctx_, 10, 30);
  // Two characters have one gap, so (10, 4) is added once: the V and the end point both move 10
  // right and 4 up, to y 34.
  VX_ASHOW(ctx_, canvas_.dc(), 10, 4, "AV", 2);
  const vx::Point end{10 + advance('A') + advance('V') + 10, 34};
  EXPECT_EQ(currentPoint(), end);
  VX_ASHOW(ctx_, canvas_.dc(), 10, 4, "", 0);
  EXPECT_EQ(currentPoint(), end) << "an empty text does not move";
  VX_NEWPATH(ctx_);
  fillEach(expected_, {{'A', {10, 30}}, {'V', {10 + advance('A') + 10, 34}}});
  EXPECT_EQ(Differences(canvas_, expected_), 0);
}

TEST_F(Show, WidthshowShiftsTheDesignatedCharacterAndAllAfterIt) {
  VX_MOVETO(ctx_, 10, 30);
  VX_WIDTHSHOW(ctx_, canvas_.dc(), 7, 3, 0x120, "a b", 3);  // the low byte: a blank
  // The text has one blank, so (7, 3) counts once, and b is painted 7 further right and 3 higher.
  EXPECT_EQ(currentPoint(), (vx::Point{10 + stringWidth("a b") + 7, 33}));
  VX_NEWPATH(ctx_);
  fillEach(expected_, {{'a', {10, 30}}, {'b', {10 + advance('a') + advance(' ') + 7, 33}}});
  EXPECT_EQ(Differences(canvas_, expected_), 0);
}

TEST_F(Show, AwidthshowAddsBothSpacings) {
  VX_MOVETO(ctx_, 10, 30);
  VX_AWIDTHSHOW(ctx_, canvas_.dc(), 5, 0, 'o', 2, 1, "ooh", 3);
  // Each of the two o's adds 5 and each of the two gaps adds (2, 1), so x gains 14 beyond the
  // string's width and y goes from 30 to 32.
  EXPECT_EQ(currentPoint(), (vx::Point{10 + stringWidth("ooh") + 2 * 5 + 2 * 2, 32}));
}

struct KernLog {
  std::vector<std::pair<int, int>> pairs;
  intptr_t data = 0;
};

void Kern(int16_t ctx, int16_t previous, int16_t next, intptr_t data) {
  auto* log = reinterpret_cast<KernLog*>(data);
  log->pairs.emplace_back(previous, next);
  log->data = data;
  // Kerning works through the current point: the next character starts wherever the procedure
  // leaves it, here 6 units back.
  VX_RMOVETO(ctx, -6, 0);
}

TEST_F(Show, KshowCallsTheProcedureBetweenCharacters) {
  KernLog log;
  VX_MOVETO(ctx_, 10, 30);
  VX_KSHOW(ctx_, canvas_.dc(), "T\xE9o", 3, Kern, reinterpret_cast<intptr_t>(&log));
  // Three characters give two pairs. The accented one must arrive as 0xE9 and not as a negative
  // number, as a signed char would give.
  EXPECT_EQ(log.pairs, (std::vector<std::pair<int, int>>{{'T', 0xE9}, {0xE9, 'o'}}));
  EXPECT_EQ(log.data, reinterpret_cast<intptr_t>(&log));
  EXPECT_NEAR(currentPoint().x, 10 + stringWidth("T\xE9o") - 12, 1e-9);
  VX_NEWPATH(ctx_);
  fillEach(
      expected_,
      {{'T', {10, 30}}, {'\xE9', {10 + advance('T') - 6, 30}}, {'o', {10 + advance('T') + advance('\xE9') - 12, 30}}});
  EXPECT_EQ(Differences(canvas_, expected_), 0);

  // Emptied so that the next check sees only the one-character text, which has no gap to call for.
  log.pairs.clear();
  VX_KSHOW(ctx_, canvas_.dc(), "x", 1, Kern, reinterpret_cast<intptr_t>(&log));
  EXPECT_TRUE(log.pairs.empty());
}

TEST_F(Show, OutlinedCharactersAreStrokedAThirtySixthOfTheSizeWide) {
  // Unlike the outline's width, so the test can tell whether the show strokes with this value or
  // fails to put it back.
  VX_SETLINEWIDTH(ctx_, 9);
  // 250/9 is 1000/36, so as thousandths of the 90-unit size it comes to 2.5, the same as the 60 *
  // 1.5 / 36 set by hand below.
  VX_SETFONTPAINTTYPE(ctx_, 2, 250.0 / 9);
  VX_SCALEFONT(ctx_, 1.5);  // a 90-unit font: outlines 2.5 units wide
  VX_MOVETO(ctx_, 10, 20);
  VX_SHOW(ctx_, canvas_.dc(), "O", 1);
  double width = 0;
  VX_CURRENTLINEWIDTH(ctx_, &width);
  EXPECT_EQ(width, 9) << "the line width is put back";
  VX_NEWPATH(ctx_);
  VX_SETLINEWIDTH(ctx_, kSize * 1.5 / 36);
  VX_MOVETO(ctx_, 10, 20);
  VX_CHARPATH(ctx_, "O", 1, 0);
  VX_STROKE(ctx_, expected_.dc());
  EXPECT_EQ(Differences(canvas_, expected_), 0);
  const int centre = 10 + static_cast<int>(advance('O') / 2);
  // Rows count down from the top, so the point 33 above the baseline at 20 is row 100 - 1 - 53 =
  // 46, inside the ring of the O.
  EXPECT_EQ(plat::GetPixel(canvas_.dc(), centre, kHeight - 1 - 20 - 33), plat::RGB(255, 255, 255)) << "not filled";
  EXPECT_GT(Inked(canvas_), 200);
}

TEST_F(Show, NothingIsShownWhenTheStateCannotBeSaved) {
  VX_MOVETO(ctx_, 10, 30);
  // Goes from level 1 to 32, which leaves no level for the save a show needs.
  for (int level = 1; level < 32; ++level) ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  VX_SHOW(ctx_, canvas_.dc(), "A", 1);
  KernLog log;
  VX_KSHOW(ctx_, canvas_.dc(), "AB", 2, Kern, reinterpret_cast<intptr_t>(&log));
  EXPECT_EQ(context().Level, 32);
  // VX_KSHOW still calls Kern between the two characters, so x drops from 10 to 4 although neither
  // is painted or advances.
  EXPECT_EQ(currentPoint(), (vx::Point{10 - 6, 30})) << "only the kerning moved";
  EXPECT_EQ(Inked(canvas_), 0);
  VX_GRESTOREALL(ctx_);

  // A path too long to be copied by a save.
  VX_MOVETO(ctx_, 0, 0);
  // Swinging between x 0 and 1 makes the path long in elements while it stays tiny in extent.
  for (int i = 0; i < 1300; ++i) VX_LINETO(ctx_, i % 2, 0);
  const int size = path().size();
  VX_SHOW(ctx_, canvas_.dc(), "A", 1);
  EXPECT_EQ(context().Level, 1);
  // The failed show must not leave part of a character's outline in the caller's path.
  EXPECT_EQ(path().size(), size);
  EXPECT_EQ(Inked(canvas_), 0);
}

TEST_F(Show, NothingIsShownWithoutACurrentPoint) {
  VX_SHOW(ctx_, canvas_.dc(), "A", 1);
  EXPECT_EQ(Inked(canvas_), 0);
  EXPECT_FALSE(path().hasCurrentPoint());
}

}  // namespace
}  // namespace text_test
